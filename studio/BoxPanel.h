#pragma once
// The selected design as a box to build, beside the curves: zunda-box's sizes, cut list
// and fit checks, and its drawing of the panels.

#include "studio/StudioDesign.h"

#include <QTemporaryDir>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

class BoxPanel : public QWidget {
    Q_OBJECT
public:
    explicit BoxPanel(QWidget* parent = nullptr);

    /// Works the design's box out on the database; shown at once.
    void ShowBox(const StudioDesign& design, const std::string& database);

    /// zunda-box's report: sizes, cut list and checks, or why there is no box.
    QString Report() const;
    /// The drawing as shown, null without a box.
    const QImage& Drawing() const { return drawing; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowDrawing();

    QTemporaryDir scratch;
    QPlainTextEdit* report;
    QLabel* picture;
    QImage drawing;
};
