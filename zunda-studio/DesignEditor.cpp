#include "zunda-studio/DesignEditor.h"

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

const char* const keyOrder[] = {"box", "vb", "fb", "sb", "vent-diameter", "vents", "ql", "vent-limit",
                                "power", "voltage", "highpass", "lt"};

int Rank(const std::string& key)
{
    const auto at = std::find_if(std::begin(keyOrder), std::end(keyOrder), [&](const char* k) { return key == k; });
    return int(at - std::begin(keyOrder));
}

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

} // namespace

void CanonicalOrder(std::vector<std::pair<std::string, std::string>>& settings)
{
    std::stable_sort(settings.begin(), settings.end(),
                     [](const auto& a, const auto& b) { return Rank(a.first) < Rank(b.first); });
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
    form->addRow(tr("V&ent:"), Row({vent, ventSize, vents}));

    loss = new QCheckBox(tr("&Leakage"));
    loss->setAccessibleName(tr("Leakage losses"));
    connect(loss, &QCheckBox::toggled, this, [this] { Report(fieldLoss); });
    ql = Number(tr("Leakage Q"), 0.5, 1000, 2, 7, fieldQl);
    ql->setPrefix(tr("QL "));
    form->addRow(tr("Losses:"), Row({loss, ql}));
    ventLimit = Number(tr("Vent speed limit in m/s"), 1, 340, 1, 17, fieldVentLimit);
    ventLimit->setSuffix(tr(" m/s"));
    form->addRow(tr("Vent speed &limit:"), ventLimit);

    driveKind = new QComboBox;
    driveKind->addItem(tr("power into Znom [W]"));
    driveKind->addItem(tr("voltage [V RMS]"));
    driveKind->setAccessibleName(tr("Drive given as"));
    connect(driveKind, &QComboBox::currentIndexChanged, this, [this] { Report(fieldDrive); });
    drive = Number(tr("Drive"), 0.001, 100000, 3, 1, fieldDriveValue);
    form->addRow(tr("&Drive:"), Row({driveKind, drive}));

    hp1 = new QCheckBox(tr("&High-pass"));
    hp1->setAccessibleName(tr("First high-pass filter"));
    connect(hp1, &QCheckBox::toggled, this, [this] { Report(fieldHighPass1); });
    hp1f = Number(tr("First high-pass frequency in Hz"), 1, 10000, 2, 20, fieldHighPass1F);
    hp1q = Number(tr("First high-pass Q"), 0.05, 20, 3, 0.707, fieldHighPass1Q);
    hp1f->setSuffix(tr(" Hz"));
    hp1q->setPrefix(tr("Q "));
    form->addRow(tr("Filter 1:"), Row({hp1, hp1f, hp1q}));
    hp2 = new QCheckBox(tr("H&igh-pass"));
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
    box->setCurrentIndex(d.box.kind == sim::BoxKind::Vented ? 1 : 0);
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
    driveKind->setCurrentIndex(engine.voltage ? 1 : 0);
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
    Enable();
    showing = false;
}

void DesignEditor::Enable()
{
    const bool vented = box->currentIndex() == 1;
    for (QWidget* w : std::initializer_list<QWidget*>{fb, vent, vents, loss, ventLimit})
        w->setEnabled(vented);
    ventSize->setEnabled(vented && vent->currentIndex() != 0);
    ventSize->setSuffix(vent->currentIndex() == 2 ? tr(" cm") : tr(" cm²"));
    ql->setEnabled(vented && loss->isChecked());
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
    const bool vented = box->currentIndex() == 1;
    s.emplace_back("box", vented ? "vented" : "closed");
    s.emplace_back("vb", Text(vb->value()));
    if (vented) {
        s.emplace_back("fb", Text(fb->value()));
        if (vent->currentIndex() == 1)
            s.emplace_back("sb", Text(ventSize->value()));
        else if (vent->currentIndex() == 2)
            s.emplace_back("vent-diameter", Text(ventSize->value()));
        if (vents->value() != 1)
            s.emplace_back("vents", std::to_string(vents->value()));
        if (loss->isChecked())
            s.emplace_back("ql", Text(ql->value()));
        if (ventLimit->value() != 17.0)
            s.emplace_back("vent-limit", Text(ventLimit->value()));
    }
    s.emplace_back(driveKind->currentIndex() == 1 ? "voltage" : "power", Text(drive->value()));
    if (hp1->isChecked()) {
        s.emplace_back("highpass", Text(hp1f->value()) + ":" + Text(hp1q->value()));
        if (hp2->isChecked())
            s.emplace_back("highpass", Text(hp2f->value()) + ":" + Text(hp2q->value()));
    }
    if (lt->isChecked())
        s.emplace_back("lt", Text(ltf0->value()) + ":" + Text(ltq0->value()) + ":" + Text(ltfp->value()) + ":"
                                 + Text(ltqp->value()));
    return d;
}
