#pragma once
// The driver chooser: a search field that narrows the list as one types, over the names
// the database holds and the full names of the drivers' sources; the chosen driver's
// values; and its extended values, edited and saved through the store.

#include "studio/DriverStore.h"

#include <QWidget>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;

class DriverPanel : public QWidget {
    Q_OBJECT
public:
    DriverPanel(DriverStore& store, QWidget* parent = nullptr);

    /// Marks the driver of the selected design, without reporting a choice.
    void ShowDriver(const std::string& utf8);
    /// Lists the store's drivers again, after it was read anew.
    void Reload();

    QLineEdit* SearchField() const { return search; }
    QListWidget* List() const { return list; }
    QLineEdit* ExtraField(Extra extra) const { return extraFields[std::size_t(extra)]; }
    QLabel* Values() const { return values; }

signals:
    void DriverChosen(const std::string& utf8);
    /// An extended value of the shown driver was saved.
    void ExtrasChanged();
    /// A message for the status bar: a value saved, or why it was not.
    void Said(const QString& text);

private:
    void Filter();
    void ShowValues();
    void SaveExtra(Extra extra);

    DriverStore& store;
    std::string current;
    QLineEdit* search;
    QListWidget* list;
    QLabel* values;
    std::array<QLineEdit*, extraCount> extraFields{};
};
