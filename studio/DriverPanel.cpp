#include "studio/DriverPanel.h"

#include "core/NumberText.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace {

/// Where an item keeps the index of its driver in the store.
constexpr int indexRole = Qt::UserRole + 1;

/// A driver of the list, sorted by its text with letter case aside.
class DriverItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override
    {
        return text().compare(other.text(), Qt::CaseInsensitive) < 0;
    }
};

/// A stored float as the shortest text that reads back to it, in the desktop's notation.
QString Shown(float value)
{
    QString text = QString::fromStdString(ShortestText(value));
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

/// A number as the user types it: the desktop's notation, or a point.
std::optional<float> Typed(const QString& text, bool& ok)
{
    ok = true;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QLocale locale;
    locale.setNumberOptions(QLocale::RejectGroupSeparator);
    const double value = locale.toDouble(trimmed, &ok);
    if (ok && std::isfinite(value))
        return float(value);
    const ParsedNumber parsed = ParseNumber(trimmed.toStdString());
    ok = parsed.ok;
    return parsed.value;
}

QString ExtraLabel(Extra extra)
{
    const QString unit = QString::fromUtf8(ExtraUnit(extra));
    const QString key = QString::fromUtf8(ExtraKey(extra));
    return unit.isEmpty() ? key + QLatin1Char(':') : QStringLiteral("%1 [%2]:").arg(key, unit);
}

} // namespace

DriverPanel::DriverPanel(DriverStore& store, QWidget* parent) : QWidget(parent), store(store)
{
    auto* layout = new QVBoxLayout(this);
    search = new QLineEdit;
    search->setPlaceholderText(tr("Search drivers"));
    search->setAccessibleName(tr("Search drivers"));
    search->setClearButtonEnabled(true);
    layout->addWidget(search);
    list = new QListWidget;
    list->setAccessibleName(tr("Drivers"));
    layout->addWidget(list, 1);
    values = new QLabel;
    values->setTextFormat(Qt::PlainText);
    values->setAccessibleName(tr("Driver values"));
    values->setWordWrap(true);
    values->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(values);

    auto* extras = new QGroupBox(tr("Extended values"));
    auto* form = new QFormLayout(extras);
    for (Extra extra : allExtras) {
        auto* field = new QLineEdit;
        field->setAccessibleName(tr("Extended value %1").arg(QString::fromUtf8(ExtraKey(extra))));
        connect(field, &QLineEdit::editingFinished, this, [this, extra] { SaveExtra(extra); });
        extraFields[std::size_t(extra)] = field;
        form->addRow(ExtraLabel(extra), field);
    }
    layout->addWidget(extras);

    connect(search, &QLineEdit::textChanged, this, &DriverPanel::Filter);
    connect(list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        emit DriverChosen(item->data(Qt::UserRole).toString().toStdString());
    });
    connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        emit DriverChosen(item->data(Qt::UserRole).toString().toStdString());
    });
    Reload();
}

void DriverPanel::Reload()
{
    list->clear();
    const std::vector<StudioDriver>& all = store.Drivers();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QString name = QString::fromStdString(all[i].name);
        auto* item = new DriverItem(
            all[i].sourceName.empty() ? name : QStringLiteral("%1 — %2").arg(name, QString::fromStdString(all[i].sourceName)));
        item->setData(Qt::UserRole, name);
        item->setData(indexRole, qulonglong(i));
        list->addItem(item);
    }
    // In order of the names, letter case aside, as Zunda's own list of drivers.
    list->sortItems();
    Filter();
    ShowValues();
}

void DriverPanel::Filter()
{
    const std::string typed = search->text().toStdString();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setHidden(!DriverMatches(store.Drivers()[list->item(i)->data(indexRole).toULongLong()], typed));
}

void DriverPanel::ShowDriver(const std::string& utf8)
{
    current = utf8;
    const StudioDriver* driver = store.Find(utf8);
    const QSignalBlocker blocker(list);
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        if (driver && &store.Drivers()[list->item(i)->data(indexRole).toULongLong()] == driver)
            list->setCurrentRow(i);
    ShowValues();
}

void DriverPanel::ShowValues()
{
    const StudioDriver* driver = store.Find(current);
    for (QLineEdit* field : extraFields)
        field->setEnabled(driver != nullptr);
    if (!driver) {
        values->setText(tr("No driver chosen."));
        for (QLineEdit* field : extraFields)
            field->clear();
        return;
    }
    const SpeakerRecord& r = driver->record;
    // A value the record does not know is 0 there; a dash says so better than a zero.
    const auto Shown = [](float value) { return value > 0 ? ::Shown(value) : QStringLiteral("—"); };
    values->setText(tr("fs %1 Hz, Qts %2, Vas %3 l, Pmax %4 W, %5 dB/1W/1m, Rdc %6 ohm, Znom %7 ohm, "
                       "Sd %8 cm², Xmax %9 mm")
                        .arg(Shown(r.fs), Shown(r.Qts), Shown(r.Vas), Shown(r.Pmax), Shown(r.sensitivity),
                             Shown(r.Rdc), Shown(r.Znom), Shown(r.Sd), Shown(r.Xmax)));
    const DriverExtras extras = store.ExtrasOf(current);
    for (Extra extra : allExtras) {
        const std::optional<float>& value = extras[extra];
        extraFields[std::size_t(extra)]->setText(value ? Shown(*value) : QString());
    }
}

void DriverPanel::SaveExtra(Extra extra)
{
    if (!store.Find(current))
        return;
    QLineEdit* field = extraFields[std::size_t(extra)];
    const std::optional<float> before = store.ExtrasOf(current)[extra];
    bool ok = true;
    const std::optional<float> value = Typed(field->text(), ok);
    if (!ok) {
        emit Said(tr("%1 takes a number, not \"%2\".").arg(QString::fromUtf8(ExtraKey(extra)), field->text()));
        field->setText(before ? Shown(*before) : QString());
        return;
    }
    if (value == before)
        return;
    std::string error;
    if (!store.SetExtra(current, extra, value, error)) {
        emit Said(tr("Not saved: %1").arg(QString::fromStdString(error)));
        field->setText(before ? Shown(*before) : QString());
        return;
    }
    field->setText(value ? Shown(*value) : QString());
    emit Said(tr("%1 of %2 saved.").arg(QString::fromUtf8(ExtraKey(extra)), QString::fromStdString(current)));
    emit ExtrasChanged();
}
