#pragma once
// The editor of the selected design: its box, vents, losses, drive and filters, every
// option of the engine, each field writing the design's settings as zunda-plot's keys.

#include "studio/StudioDesign.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

class DesignEditor : public QWidget {
    Q_OBJECT
public:
    /// The fields, so that edits of one field in a row make one undo step.
    enum Field { fieldBox, fieldVb, fieldFb, fieldVent, fieldVentSize, fieldVents, fieldLoss, fieldQl,
                 fieldVentLimit, fieldDrive, fieldDriveValue, fieldHighPass1, fieldHighPass1F, fieldHighPass1Q,
                 fieldHighPass2, fieldHighPass2F, fieldHighPass2Q, fieldLinkwitz, fieldLinkwitzValue, fieldLabel, fieldMore,
                 fieldAbsorption, fieldQa, fieldSpace, fieldCoil };

    explicit DesignEditor(QWidget* parent = nullptr);

    /// Shows the design without reporting an edit.
    void Show(const StudioDesign& design);
    /// The label field, for renaming.
    QLineEdit* LabelField() const { return label; }
    /// zunda-plot's --design keys that no other field of the editor sets, as key=value
    /// items parted by commas: what the engine takes beyond the fields.
    QLineEdit* MoreField() const { return more; }

    /// True for a key that a field of the editor sets.
    static bool OwnKey(const std::string& key);

signals:
    void Edited(const StudioDesign& after, int field);
    /// What is wrong with a text typed, for the status bar.
    void Refused(const QString& problem);

private:
    QDoubleSpinBox* Number(const QString& name, double lo, double hi, int decimals, double value, Field field);
    void Enable();
    void Report(int field);
    StudioDesign FromFields() const;

    StudioDesign shown;
    bool showing = false;
    QComboBox* box;
    QDoubleSpinBox *vb, *fb, *ventSize, *ql, *ventLimit, *drive;
    QComboBox *vent, *driveKind, *space;
    QSpinBox* vents;
    QCheckBox *loss, *hp1, *hp2, *lt, *absorption, *coil;
    QDoubleSpinBox* qa;
    QDoubleSpinBox *hp1f, *hp1q, *hp2f, *hp2q, *ltf0, *ltq0, *ltfp, *ltqp;
    QLineEdit* label;
    QLineEdit* more;
    std::vector<std::pair<std::string, std::string>> moreSettings;
};
