#pragma once
// The plot area: one engine graph with every design's curve on a logarithmic frequency
// axis, each design's f3 marked, the graph's limit lines, and a cursor whose frequency and
// values the readout gives.

#include "cli/plot/EngineRequest.h"
#include "studio/DesignCurves.h"

#include <QWidget>

#include <optional>
#include <vector>

class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget* parent = nullptr);

    void SetGraph(EngineGraph graph);
    EngineGraph Graph() const { return graph; }
    /// The curves to draw, in the order of the designs; redraws at once.
    void SetCurves(std::vector<PlotCurve> curves);
    /// The curves as drawn: the points themselves, not their pixels.
    const std::vector<PlotCurve>& Curves() const { return curves; }

    /// The frequency under the cursor, when it is over the plot.
    std::optional<double> CursorFrequency() const { return cursor; }
    /// The frequency and each design's value there, one line.
    QString ReadoutText() const;
    /// The plot area inside the widget, in widget pixels.
    QRectF PlotArea() const;
    /// The widget pixel column of a frequency.
    double XOf(double f) const;

    /// Draws the whole graph onto a painter of the widget's size.
    void Render(QPainter& painter) const;

    QSize sizeHint() const override;

signals:
    void CursorMoved(const QString& readout);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    /// Left and Right move the cursor a point of the sweep, Home and End to its ends, so
    /// that the readout is there without a mouse too.
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    struct Scale {
        double f1 = 10, f2 = 1000, y1 = 0, y2 = 1;
        bool logY = false;
    };
    void Rescale();
    double YOf(double v) const;
    QString AxisTitle() const;

    EngineGraph graph = EngineGraph::Spl;
    std::vector<PlotCurve> curves;
    Scale scale;
    std::optional<double> cursor;
};
