#include "studio/DesignEditor.h"

#include "cli/plot/PlotTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

std::string Text(double value) { return NumberText(value); }

double Read(const std::string& text, double otherwise)
{
    double value = otherwise;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failed == std::errc() && end == text.data() + text.size() ? value : otherwise;
}

QWidget* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    return row;
}

/// Which of the fields a kind of box takes, as zunda-plot's settings belong to the kinds:
/// a bandpass box has chambers (vr, vf in the More field) in place of one volume, and its
/// tuning and vent only with them (without, a 4th-order one is the starting design); a
/// passive radiator has no vent.
struct Takes {
    bool volume, vent, leakage, absorption;
};

Takes TakesOf(const QString& kind, const std::vector<std::pair<std::string, std::string>>& more)
{
    const bool closed = kind == QLatin1String("closed"), vented = kind == QLatin1String("vented");
    const bool radiator = kind == QLatin1String("passive-radiator");
    const bool bandpass = kind == QLatin1String("bandpass4") || kind == QLatin1String("bandpass6");
    const bool chambers = std::any_of(more.begin(), more.end(), [](const auto& kv) {
        return kv.first == "vr" || kv.first == "vf";
    });
    return {closed || vented || radiator, vented || (bandpass && chambers), vented || radiator || bandpass, closed};
}

} // namespace

bool DesignEditor::OwnKey(const std::string& key)
{
    return key == "label" || key == "driver" || IsFieldKey(key);
}

DesignEditor::DesignEditor(QWidget* parent) : QWidget(parent)
{
    auto* form = new QFormLayout(this);
    label = new QLineEdit;
    label->setAccessibleName(tr("Design name"));
    label->setPlaceholderText(tr("made from the box"));
    connect(label, &QLineEdit::editingFinished, this, [this] { Report(fieldLabel); });
    form->addRow(tr("&Name:"), label);

    box = new QComboBox;
    box->addItem(tr("Closed box"), QStringLiteral("closed"));
    box->addItem(tr("Vented box"), QStringLiteral("vented"));
    box->addItem(tr("Free air, no box"), QStringLiteral("free-air"));
    box->addItem(tr("Passive radiator"), QStringLiteral("passive-radiator"));
    box->addItem(tr("Bandpass, 4th order"), QStringLiteral("bandpass4"));
    box->addItem(tr("Bandpass, 6th order"), QStringLiteral("bandpass6"));
    box->setAccessibleName(tr("Box type"));
    connect(box, &QComboBox::currentIndexChanged, this, [this] { Report(fieldBox); });
    form->addRow(tr("&Box:"), box);

    vb = Number(tr("Net volume in litres"), 0.1, 10000, 2, 20, fieldVb);
    vb->setSuffix(tr(" l"));
    form->addRow(tr("&Volume Vb:"), vb);
    fb = Number(tr("Tuning frequency in Hz"), 1, 1000, 2, 40, fieldFb);
    fb->setSuffix(tr(" Hz"));
    form->addRow(tr("&Tuning fb:"), fb);

    vent = new QComboBox;
    vent->addItem(tr("not given"));
    vent->addItem(tr("area of each vent [cm²]"));
    vent->addItem(tr("diameter of each vent [cm]"));
    vent->setAccessibleName(tr("Vent size given as"));
    connect(vent, &QComboBox::currentIndexChanged, this, [this] { Report(fieldVent); });
    ventSize = Number(tr("Vent size"), 0.1, 10000, 2, 50, fieldVentSize);
    vents = new QSpinBox;
    vents->setRange(1, 100);
    vents->setAccessibleName(tr("Number of vents"));
    vents->setPrefix(tr("× "));
    connect(vents, &QSpinBox::valueChanged, this, [this] { Report(fieldVents); });
    form->addRow(tr("Vent si&ze:"), Row({vent, ventSize, vents}));

    loss = new QCheckBox(tr("&Leakage"));
    loss->setAccessibleName(tr("Leakage losses"));
    connect(loss, &QCheckBox::toggled, this, [this] { Report(fieldLoss); });
    ql = Number(tr("Leakage Q"), 0.5, 1000, 2, 7, fieldQl);
    ql->setPrefix(tr("QL "));
    form->addRow(tr("Losses:"), Row({loss, ql}));
    absorption = new QCheckBox(tr("&Absorption"));
    absorption->setAccessibleName(tr("Absorption losses of a closed box"));
    connect(absorption, &QCheckBox::toggled, this, [this] { Report(fieldAbsorption); });
    qa = Number(tr("Absorption Q"), 0.5, 1000, 2, 10, fieldQa);
    qa->setPrefix(tr("QA "));
    form->addRow(QString(), Row({absorption, qa}));
    ventLimit = Number(tr("Vent speed limit in m/s"), 1, 340, 1, 17, fieldVentLimit);
    ventLimit->setSuffix(tr(" m/s"));
    form->addRow(tr("Vent &speed limit:"), ventLimit);

    driveKind = new QComboBox;
    driveKind->addItem(tr("power into Znom [W]"));
    driveKind->addItem(tr("voltage [V RMS]"));
    driveKind->addItem(tr("power into Re [W]"));
    driveKind->setAccessibleName(tr("Drive given as"));
    connect(driveKind, &QComboBox::currentIndexChanged, this, [this] { Report(fieldDrive); });
    drive = Number(tr("Drive"), 0.001, 100000, 3, 1, fieldDriveValue);
    form->addRow(tr("D&rive:"), Row({driveKind, drive}));
    coil = new QCheckBox(tr("Voice &coil's inductance in the response"));
    coil->setAccessibleName(tr("Voice coil's inductance in the response"));
    connect(coil, &QCheckBox::toggled, this, [this] { Report(fieldCoil); });
    form->addRow(QString(), coil);
    space = new QComboBox;
    space->addItem(tr("half space, in a wall (as rated)"), QString());
    space->addItem(tr("full space, standing free"), QStringLiteral("full"));
    space->addItem(tr("quarter space, wall and floor"), QStringLiteral("quarter"));
    space->addItem(tr("eighth space, in a corner"), QStringLiteral("eighth"));
    space->setAccessibleName(tr("Radiation space"));
    connect(space, &QComboBox::currentIndexChanged, this, [this] { Report(fieldSpace); });
    form->addRow(tr("S&pace:"), space);

    hp1 = new QCheckBox(tr("High-pass &1"));
    hp1->setAccessibleName(tr("First high-pass filter"));
    connect(hp1, &QCheckBox::toggled, this, [this] { Report(fieldHighPass1); });
    hp1f = Number(tr("First high-pass frequency in Hz"), 1, 10000, 2, 20, fieldHighPass1F);
    hp1q = Number(tr("First high-pass Q"), 0.05, 20, 3, 0.707, fieldHighPass1Q);
    hp1f->setSuffix(tr(" Hz"));
    hp1q->setPrefix(tr("Q "));
    form->addRow(tr("Filter 1:"), Row({hp1, hp1f, hp1q}));
    hp2 = new QCheckBox(tr("High-pass &2"));
    hp2->setAccessibleName(tr("Second high-pass filter"));
    connect(hp2, &QCheckBox::toggled, this, [this] { Report(fieldHighPass2); });
    hp2f = Number(tr("Second high-pass frequency in Hz"), 1, 10000, 2, 20, fieldHighPass2F);
    hp2q = Number(tr("Second high-pass Q"), 0.05, 20, 3, 0.707, fieldHighPass2Q);
    hp2f->setSuffix(tr(" Hz"));
    hp2q->setPrefix(tr("Q "));
    form->addRow(tr("Filter 2:"), Row({hp2, hp2f, hp2q}));

    lt = new QCheckBox(tr("Lin&kwitz transform"));
    lt->setAccessibleName(tr("Linkwitz transform"));
    connect(lt, &QCheckBox::toggled, this, [this] { Report(fieldLinkwitz); });
    ltf0 = Number(tr("Linkwitz transform f0 in Hz"), 1, 10000, 2, 40, fieldLinkwitzValue);
    ltq0 = Number(tr("Linkwitz transform Q0"), 0.05, 20, 3, 0.9, fieldLinkwitzValue);
    ltfp = Number(tr("Linkwitz transform fp in Hz"), 1, 10000, 2, 25, fieldLinkwitzValue);
    ltqp = Number(tr("Linkwitz transform Qp"), 0.05, 20, 3, 0.707, fieldLinkwitzValue);
    ltf0->setPrefix(tr("f0 "));
    ltq0->setPrefix(tr("Q0 "));
    ltfp->setPrefix(tr("fp "));
    ltqp->setPrefix(tr("Qp "));
    form->addRow(lt);
    form->addRow(QString(), Row({ltf0, ltq0}));
    form->addRow(QString(), Row({ltfp, ltqp}));

    more = new QLineEdit;
    more->setAccessibleName(tr("More settings"));
    more->setPlaceholderText(tr("key=value, as zunda-plot's --design takes them"));
    more->setToolTip(tr("Settings of the engine that no field above sets, as zunda-plot's --design takes them"));
    connect(more, &QLineEdit::editingFinished, this, [this] {
        std::vector<std::pair<std::string, std::string>> items;
        const QStringList parts = more->text().split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QString item = part.trimmed();
            const qsizetype equals = item.indexOf(QLatin1Char('='));
            const std::string key = item.left(equals).trimmed().toStdString();
            const std::string value = equals < 0 ? std::string() : item.mid(equals + 1).trimmed().toStdString();
            EngineDesign scratch;
            std::string problem;
            if (equals < 0 || !IsDesignSetting(key) || OwnKey(key)) {
                emit Refused(tr("\"%1\" is no setting of the engine that the fields above leave open.").arg(item));
                return;
            }
            if (!ApplyDesignSetting(key, value, scratch, problem)) {
                emit Refused(QString::fromStdString(problem));
                return;
            }
            items.emplace_back(key, value);
        }
        moreSettings = items;
        Report(fieldMore);
    });
    form->addRow(tr("&More:"), more);
    Show(NewDesign(0));
}

QDoubleSpinBox* DesignEditor::Number(const QString& name, double lo, double hi, int decimals, double value,
                                     Field field)
{
    auto* spin = new QDoubleSpinBox;
    spin->setRange(lo, hi);
    spin->setDecimals(decimals);
    spin->setValue(value);
    spin->setAccessibleName(name);
    spin->setToolTip(name);
    spin->setStepType(QAbstractSpinBox::AdaptiveDecimalStepType);
    connect(spin, &QDoubleSpinBox::valueChanged, this, [this, field] { Report(field); });
    return spin;
}

void DesignEditor::Show(const StudioDesign& design)
{
    showing = true;
    shown = design;
    EngineDesign engine;
    for (const auto& [key, value] : design.settings) {
        std::string ignored;
        ApplyDesignSetting(key, value, engine, ignored);
    }
    const sim::Design& d = engine.design;
    label->setText(QString::fromStdString(design.label));
    // A kind of box the fields do not know is kept as it is, never turned into another.
    const QString kind = QString::fromStdString(design.Setting("box").value_or("closed"));
    if (box->findData(kind) < 0)
        box->addItem(kind, kind);
    box->setCurrentIndex(box->findData(kind));
    if (d.box.Vb > 0)
        vb->setValue(d.box.Vb);
    if (d.box.fb > 0)
        fb->setValue(d.box.fb);
    if (const auto diameter = design.Setting("vent-diameter")) {
        vent->setCurrentIndex(2);
        ventSize->setValue(Read(*diameter, ventSize->value()));
    } else if (const auto area = design.Setting("sb")) {
        vent->setCurrentIndex(1);
        ventSize->setValue(Read(*area, ventSize->value()));
    } else
        vent->setCurrentIndex(0);
    vents->setValue(d.box.vents);
    loss->setChecked(!std::isinf(d.box.ql));
    if (!std::isinf(d.box.ql))
        ql->setValue(d.box.ql);
    ventLimit->setValue(d.ventLimit);
    absorption->setChecked(design.Setting("qa").has_value() && !std::isinf(d.box.qa));
    if (absorption->isChecked())
        qa->setValue(d.box.qa);
    coil->setChecked(design.Setting("electrical") == std::optional<std::string>("full"));
    const QString placed = QString::fromStdString(design.Setting("space").value_or(""));
    if (space->findData(placed) < 0)
        space->addItem(placed, placed);
    space->setCurrentIndex(space->findData(placed));
    driveKind->setCurrentIndex(engine.voltage ? 1 : design.Setting("drive-into") == std::optional<std::string>("re") ? 2 : 0);
    drive->setValue(engine.voltage ? *engine.voltage : d.powerW);
    const auto& hps = d.filters.highPasses;
    hp1->setChecked(!hps.empty());
    hp2->setChecked(hps.size() > 1);
    if (!hps.empty()) {
        hp1f->setValue(hps[0].f);
        hp1q->setValue(hps[0].Q);
    }
    if (hps.size() > 1) {
        hp2f->setValue(hps[1].f);
        hp2q->setValue(hps[1].Q);
    }
    lt->setChecked(bool(d.filters.linkwitz));
    if (d.filters.linkwitz) {
        ltf0->setValue(d.filters.linkwitz->f0);
        ltq0->setValue(d.filters.linkwitz->q0);
        ltfp->setValue(d.filters.linkwitz->fp);
        ltqp->setValue(d.filters.linkwitz->qp);
    }
    moreSettings.clear();
    QStringList items;
    for (const auto& [key, value] : design.settings)
        if (!OwnKey(key)) {
            moreSettings.emplace_back(key, value);
            items << QString::fromStdString(key + "=" + value);
        }
    more->setText(items.join(QStringLiteral(",")));
    Enable();
    showing = false;
}

void DesignEditor::Enable()
{
    const Takes takes = TakesOf(box->currentData().toString(), moreSettings);
    vb->setEnabled(takes.volume);
    for (QWidget* w : std::initializer_list<QWidget*>{fb, vent, vents, ventLimit})
        w->setEnabled(takes.vent);
    ventSize->setEnabled(takes.vent && vent->currentIndex() != 0);
    ventSize->setSuffix(vent->currentIndex() == 2 ? tr(" cm") : tr(" cm²"));
    loss->setEnabled(takes.leakage);
    ql->setEnabled(takes.leakage && loss->isChecked());
    absorption->setEnabled(takes.absorption);
    qa->setEnabled(takes.absorption && absorption->isChecked());
    hp1f->setEnabled(hp1->isChecked());
    hp1q->setEnabled(hp1->isChecked());
    hp2->setEnabled(hp1->isChecked());
    hp2f->setEnabled(hp1->isChecked() && hp2->isChecked());
    hp2q->setEnabled(hp1->isChecked() && hp2->isChecked());
    for (QDoubleSpinBox* w : {ltf0, ltq0, ltfp, ltqp})
        w->setEnabled(lt->isChecked());
}

void DesignEditor::Report(int field)
{
    if (showing)
        return;
    Enable();
    const StudioDesign after = FromFields();
    if (after == shown)
        return;
    shown = after;
    emit Edited(after, field);
}

StudioDesign DesignEditor::FromFields() const
{
    StudioDesign d = shown;
    d.label = label->text().trimmed().toStdString();
    auto& s = d.settings;
    s.clear();
    const Takes takes = TakesOf(box->currentData().toString(), moreSettings);
    s.emplace_back("box", box->currentData().toString().toStdString());
    if (takes.volume)
        s.emplace_back("vb", Text(vb->value()));
    if (takes.vent) {
        s.emplace_back("fb", Text(fb->value()));
        if (vent->currentIndex() == 1)
            s.emplace_back("sb", Text(ventSize->value()));
        else if (vent->currentIndex() == 2)
            s.emplace_back("vent-diameter", Text(ventSize->value()));
        if (vents->value() != 1)
            s.emplace_back("vents", std::to_string(vents->value()));
    }
    if (takes.leakage && loss->isChecked())
        s.emplace_back("ql", Text(ql->value()));
    if (takes.absorption && absorption->isChecked())
        s.emplace_back("qa", Text(qa->value()));
    if (takes.vent && ventLimit->value() != 17.0)
        s.emplace_back("vent-limit", Text(ventLimit->value()));
    s.emplace_back(driveKind->currentIndex() == 1 ? "voltage" : "power", Text(drive->value()));
    if (driveKind->currentIndex() == 2)
        s.emplace_back("drive-into", "re");
    if (!space->currentData().toString().isEmpty())
        s.emplace_back("space", space->currentData().toString().toStdString());
    if (coil->isChecked())
        s.emplace_back("electrical", "full");
    if (hp1->isChecked()) {
        s.emplace_back("highpass", Text(hp1f->value()) + ":" + Text(hp1q->value()));
        if (hp2->isChecked())
            s.emplace_back("highpass", Text(hp2f->value()) + ":" + Text(hp2q->value()));
    }
    if (lt->isChecked())
        s.emplace_back("lt", Text(ltf0->value()) + ":" + Text(ltq0->value()) + ":" + Text(ltfp->value()) + ":"
                                 + Text(ltqp->value()));
    s.insert(s.end(), moreSettings.begin(), moreSettings.end());
    return d;
}
