#include "studio/PlotView.h"

#include "cli/plot/EngineGraphs.h"
#include "cli/plot/GraphTicks.h"

#include <QLocale>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

/// The value at f on a curve, between its two neighbouring points in log f.
double ValueAt(const PlotCurve& curve, double f)
{
    for (std::size_t i = 1; i < curve.f.size(); ++i)
        if (curve.f[i] >= f) {
            const double t = std::log(f / curve.f[i - 1]) / std::log(curve.f[i] / curve.f[i - 1]);
            return curve.value[i - 1] + t * (curve.value[i] - curve.value[i - 1]);
        }
    return NAN;
}

} // namespace

PlotView::PlotView(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(fontMetrics().height() * 20, fontMetrics().height() * 12);
    setAccessibleName(tr("Graph"));
}

QSize PlotView::sizeHint() const
{
    return {fontMetrics().height() * 50, fontMetrics().height() * 30};
}

void PlotView::SetGraph(EngineGraph g)
{
    graph = g;
    Rescale();
    update();
}

void PlotView::SetCurves(std::vector<PlotCurve> c)
{
    curves = std::move(c);
    Rescale();
    update();
    if (cursor)
        emit CursorMoved(ReadoutText());
}

void PlotView::Rescale()
{
    scale = {};
    const AxisScale axis = RowOf(graph).scale;
    scale.logY = axis == AxisScale::Logarithmic;
    double lo = INFINITY, hi = -INFINITY;
    bool any = false;
    for (const PlotCurve& c : curves) {
        if (!any && !c.f.empty()) {
            scale.f1 = c.f.front();
            scale.f2 = c.f.back();
            any = true;
        }
        for (double v : c.value)
            if (std::isfinite(v) && (!scale.logY || v > 0)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        // A limit line stays in sight.
        if (c.limit && std::isfinite(lo))
            hi = std::max(hi, *c.limit);
    }
    if (!std::isfinite(lo)) {
        lo = scale.logY ? 1 : 0;
        hi = scale.logY ? 10 : 1;
    }
    if (scale.logY) {
        scale.y1 = std::pow(10.0, std::floor(std::log10(lo)));
        scale.y2 = std::max(std::pow(10.0, std::ceil(std::log10(hi * 1.5))), scale.y1 * 10);
    } else if (axis == AxisScale::Levels) {
        scale.y2 = std::ceil((hi + 1) / 10.0) * 10.0;
        scale.y1 = std::max(std::floor(lo / 10.0) * 10.0, scale.y2 - 60.0);
    } else {
        scale.y1 = std::min(0.0, lo);
        const double step = NiceStep(std::max(hi - scale.y1, 1e-9), 8);
        scale.y2 = scale.y1 + std::max(1.0, std::ceil((hi - scale.y1) / step)) * step;
    }
}

QRectF PlotView::PlotArea() const
{
    // Margins in text lines, so that the graph keeps its proportions on any screen scale.
    const double line = fontMetrics().height();
    return QRectF(line * 4.5, line * 1.5, std::max(1.0, width() - line * 7.0), std::max(1.0, height() - line * 4.0));
}

double PlotView::XOf(double f) const
{
    const QRectF a = PlotArea();
    return a.left() + a.width() * std::log(f / scale.f1) / std::log(scale.f2 / scale.f1);
}

double PlotView::YOf(double v) const
{
    const QRectF a = PlotArea();
    const double t = scale.logY ? std::log(v / scale.y1) / std::log(scale.y2 / scale.y1)
                                : (v - scale.y1) / (scale.y2 - scale.y1);
    return a.bottom() - a.height() * t;
}

QString PlotView::AxisTitle() const
{
    switch (graph) {
    case EngineGraph::Spl: return tr("SPL at 1 m [dB]");
    case EngineGraph::Excursion: return tr("Cone excursion, peak [mm]");
    case EngineGraph::VentSpeed: return tr("Air speed in the vent, peak [m/s]");
    case EngineGraph::MaxSpl: return tr("Maximum SPL at 1 m [dB]");
    case EngineGraph::MaxPower: return tr("Drive at the first limit [W]");
    case EngineGraph::GroupDelay: return tr("Group delay [ms]");
    case EngineGraph::Impedance: return tr("Impedance |Z| [ohm], dashed: phase");
    }
    return {};
}

void PlotView::Render(QPainter& painter) const
{
    // The desktop's decimal sign, but no thousands separator on an axis.
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    const QRectF area = PlotArea();
    const QFontMetricsF metrics(font());
    const double line = metrics.height();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(rect(), palette().window());
    painter.fillRect(area, Qt::black);
    const QColor text = palette().windowText().color();

    // Frequency grid: 1, 2 and 5 of every decade, the decades brighter.
    const QPen grid(QColor(80, 80, 80), 1), decadePen(QColor(150, 150, 150), 1);
    for (double decade = std::pow(10.0, std::floor(std::log10(scale.f1))); decade <= scale.f2; decade *= 10)
        for (double m : {1.0, 2.0, 5.0}) {
            const double f = m * decade;
            if (f < scale.f1 * 0.9999 || f > scale.f2 * 1.0001)
                continue;
            const double x = XOf(f);
            painter.setPen(m == 1.0 ? decadePen : grid);
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            painter.setPen(text);
            painter.drawText(QRectF(x - line * 2, area.bottom() + 2, line * 4, line), Qt::AlignHCenter,
                             numbers.toString(f));
        }
    painter.drawText(QRectF(area.left(), area.bottom() + line * 1.2, area.width(), line), Qt::AlignHCenter,
                     tr("f [Hz]"));

    for (double v : ValueTicks(scale.y1, scale.y2, scale.logY)) {
        const double y = YOf(v);
        painter.setPen(grid);
        painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        painter.setPen(text);
        painter.drawText(QRectF(0, y - line / 2, area.left() - line / 3, line), Qt::AlignRight | Qt::AlignVCenter,
                         numbers.toString(std::round(v * 1e6) / 1e6));
    }
    painter.save();
    painter.translate(line * 0.8, area.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-area.height() / 2, -line / 2, area.height(), line), Qt::AlignCenter, AxisTitle());
    painter.restore();

    painter.save();
    painter.setClipRect(area);
    for (std::size_t d = 0; d < curves.size(); ++d) {
        const PlotCurve& c = curves[d];
        QPainterPath path;
        bool drawing = false;
        for (std::size_t i = 0; i < c.f.size(); ++i) {
            const double v = c.value[i];
            if (!std::isfinite(v) || (scale.logY && v <= 0)) {
                drawing = false;
                continue;
            }
            const QPointF p(XOf(c.f[i]), std::clamp(YOf(v), area.top() - 10, area.bottom() + 10));
            drawing ? path.lineTo(p) : path.moveTo(p);
            drawing = true;
        }
        painter.setPen(QPen(c.colour, 2.5));
        painter.drawPath(path);
        if (!c.phase.empty()) {
            QPainterPath phase;
            for (std::size_t i = 0; i < c.phase.size(); ++i) {
                const QPointF p(XOf(c.f[i]), area.bottom() - area.height() * (c.phase[i] + 90.0) / 180.0);
                i == 0 ? phase.moveTo(p) : phase.lineTo(p);
            }
            painter.setPen(QPen(c.colour, 1.5, Qt::DashLine));
            painter.drawPath(phase);
        }
        if (std::isfinite(c.f3) && graph != EngineGraph::Impedance) {
            const double x = XOf(c.f3);
            painter.setPen(QPen(c.colour, 1.5, Qt::DashLine));
            painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
            painter.setPen(c.colour);
            painter.drawText(QPointF(x + 4, area.bottom() - line * (0.5 + double(d))),
                             tr("f3 %1 Hz").arg(numbers.toString(c.f3, 'f', 1)));
        }
        if (c.limit) {
            const double y = YOf(*c.limit);
            painter.setPen(QPen(c.colour, 1.5, Qt::DotLine));
            painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
        }
    }
    if (cursor) {
        const double x = XOf(*cursor);
        painter.setPen(QPen(QColor(200, 200, 200), 1));
        painter.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    painter.restore();

    // The legend, top right inside the plot.
    double legendWidth = 0;
    for (const PlotCurve& c : curves)
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(c.label));
    if (!curves.empty()) {
        // A legend wider than the plot keeps to it, its labels cut short.
        legendWidth = std::min(legendWidth, area.width() - line * 4.5);
        const QRectF legend(area.right() - legendWidth - line * 4, area.top() + line / 2, legendWidth + line * 3.5,
                            line * (0.5 + 1.2 * double(curves.size())));
        painter.fillRect(legend, QColor(40, 40, 40));
        for (std::size_t d = 0; d < curves.size(); ++d) {
            const double y = legend.top() + line * (0.85 + 1.2 * double(d));
            painter.setPen(QPen(curves[d].colour, 2.5));
            painter.drawLine(QPointF(legend.left() + line / 2, y), QPointF(legend.left() + line * 2, y));
            painter.drawText(QPointF(legend.left() + line * 2.5, y + metrics.ascent() / 2 - 1),
                             metrics.elidedText(curves[d].label, Qt::ElideRight, legendWidth));
        }
    }
}

void PlotView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Render(painter);
}

void PlotView::mouseMoveEvent(QMouseEvent* event)
{
    const QRectF area = PlotArea();
    const double x = event->position().x();
    if (x < area.left() || x > area.right() || event->position().y() < area.top()
        || event->position().y() > area.bottom())
        cursor.reset();
    else
        cursor = scale.f1 * std::pow(scale.f2 / scale.f1, (x - area.left()) / area.width());
    update();
    emit CursorMoved(ReadoutText());
}

void PlotView::keyPressEvent(QKeyEvent* event)
{
    const PlotCurve* sweep = nullptr;
    for (const PlotCurve& c : curves)
        if (!c.f.empty())
            sweep = &c;
    const int key = event->key();
    if (!sweep || (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Home && key != Qt::Key_End)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const std::vector<double>& f = sweep->f;
    // The point at or next above the cursor, then one step to either side.
    std::size_t at = std::size_t(std::lower_bound(f.begin(), f.end(), cursor.value_or(f.front()) * (1 - 1e-12)) - f.begin());
    at = std::min(at, f.size() - 1);
    if (key == Qt::Key_Home)
        at = 0;
    else if (key == Qt::Key_End)
        at = f.size() - 1;
    else if (key == Qt::Key_Left && cursor)
        at = at > 0 ? at - 1 : 0;
    else if (key == Qt::Key_Right && cursor)
        at = std::min(at + 1, f.size() - 1);
    cursor = f[at];
    update();
    emit CursorMoved(ReadoutText());
}

void PlotView::leaveEvent(QEvent*)
{
    cursor.reset();
    update();
    emit CursorMoved(ReadoutText());
}

QString PlotView::ReadoutText() const
{
    if (!cursor)
        return {};
    QString text = tr("f = %1 Hz").arg(locale().toString(*cursor, 'f', 1));
    for (const PlotCurve& c : curves) {
        const double v = ValueAt(c, *cursor);
        text += QStringLiteral("   ") + c.label + QStringLiteral(": ")
            + (std::isfinite(v) ? locale().toString(v, 'g', 4) : tr("none"));
    }
    return text;
}
