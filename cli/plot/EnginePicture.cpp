#include "cli/plot/EnginePicture.h"

#include "cli/plot/EngineGraphs.h"
#include "cli/plot/GraphTicks.h"
#include "cli/plot/PlotTable.h"
#include "core/NumberText.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int pictureWidth = 1200;
constexpr int pictureHeight = 800;
const QRectF plotArea(100, 70, 1030, 620);

// The curve colours of Zunda's graphs first, then others that read on black.
const QColor designColours[] = {{255, 0, 0},   {0, 255, 0},   {255, 255, 0}, {0, 255, 255},
                                {255, 0, 255}, {255, 255, 255}, {255, 160, 0}, {128, 160, 255}};

struct Scale {
    double f1, f2, y1, y2;
    bool logY;
    double X(double f) const
    {
        return plotArea.left() + plotArea.width() * std::log(f / f1) / std::log(f2 / f1);
    }
    double Y(double v) const
    {
        const double t = logY ? std::log(v / y1) / std::log(y2 / y1) : (v - y1) / (y2 - y1);
        return plotArea.bottom() - plotArea.height() * t;
    }
};

Scale ScaleFor(const std::vector<EngineResult>& results, const EngineGraphRow& graph)
{
    const bool logY = graph.scale == AxisScale::Logarithmic;
    Scale s{results.front().points.front().f, results.front().points.back().f, 0, 1, logY};
    double lo = INFINITY, hi = -INFINITY;
    for (const EngineResult& r : results)
        for (std::size_t i = 0; i < r.points.size(); ++i) {
            const double v = graph.quantity(r, i);
            if (std::isfinite(v) && (!logY || v > 0)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    if (!std::isfinite(lo)) {
        lo = logY ? 1 : 0;
        hi = logY ? 10 : 1;
    }
    if (logY) {
        s.y1 = std::pow(10.0, std::floor(std::log10(lo)));
        // A curve that reaches a decade (Pmax often is one) stays off the top edge.
        s.y2 = std::pow(10.0, std::ceil(std::log10(hi * 1.5)));
        if (s.y2 <= s.y1)
            s.y2 = s.y1 * 10;
        return s;
    }
    if (graph.scale == AxisScale::Levels) {
        // 60 dB show all a box does below its passband without squashing the top.
        s.y2 = std::ceil((hi + 1) / 10.0) * 10.0;
        s.y1 = std::max(std::floor(lo / 10.0) * 10.0, s.y2 - 60.0);
    } else {
        s.y1 = std::min(0.0, lo);
        const double step = NiceStep(std::max(hi - s.y1, 1e-9), 8);
        s.y2 = s.y1 + std::ceil((hi - s.y1) / step) * step;
        if (s.y2 <= s.y1)
            s.y2 = s.y1 + 1;
    }
    return s;
}

std::string Figure(double v)
{
    // Axis labels: whole numbers where they are, else the shortest round-trip text of a
    // value rounded to the step's figures.
    const double r = std::round(v * 1e6) / 1e6;
    return NumberText(r);
}

// The quantity and the drive it is for, above the plot.
void DrawTitle(QPainter& painter, const std::vector<EngineResult>& results, const EngineGraphRow& graph,
               const QFont& font)
{
    const EngineResult& first = results.front();
    std::string title(graph.title);
    if (graph.saysDrive)
        title += ", drive " + Figure(first.driveW) + (first.driveIntoRe ? " W into Re" : " W into Znom");
    if (results.size() == 1)
        title += " \u2014 " + results.front().driverName;
    QFont bold = font;
    bold.setPixelSize(22);
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 15, pictureWidth, 40), Qt::AlignHCenter | Qt::AlignVCenter,
                     QString::fromStdString(title));
    painter.setFont(font);
}

// Frequency grid: 1, 2 and 5 in every decade, the decades brighter.
void DrawFrequencyGrid(QPainter& painter, const Scale& s)
{
    const QPen grid(QColor(80, 80, 80), 1);
    const QPen decadePen(QColor(150, 150, 150), 1);
    for (double decade = std::pow(10.0, std::floor(std::log10(s.f1))); decade <= s.f2; decade *= 10)
        for (double m : {1.0, 2.0, 5.0}) {
            const double f = m * decade;
            if (f < s.f1 * 0.9999 || f > s.f2 * 1.0001)
                continue;
            const double x = s.X(f);
            painter.setPen(m == 1.0 ? decadePen : grid);
            painter.drawLine(QPointF(x, plotArea.top()), QPointF(x, plotArea.bottom()));
            painter.setPen(Qt::black);
            painter.drawText(QRectF(x - 40, plotArea.bottom() + 4, 80, 24), Qt::AlignHCenter,
                             QString::fromStdString(Figure(f)));
        }
    painter.drawText(QRectF(plotArea.left(), plotArea.bottom() + 34, plotArea.width(), 26),
                     Qt::AlignHCenter, QStringLiteral("f [Hz]"));
}

// Value grid and the value axis; for the impedance the phase axis on the right.
void DrawValueGrid(QPainter& painter, const Scale& s, const EngineGraphRow& graph)
{
    const QPen grid(QColor(80, 80, 80), 1);
    for (double v : ValueTicks(s.y1, s.y2, s.logY)) {
        const double y = s.Y(v);
        painter.setPen(grid);
        painter.drawLine(QPointF(plotArea.left(), y), QPointF(plotArea.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, y - 12, plotArea.left() - 8, 24), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(Figure(v)));
    }
    if (graph.impedance) {
        for (int degrees = -90; degrees <= 90; degrees += 30) {
            const double y = plotArea.bottom() - plotArea.height() * (degrees + 90) / 180.0;
            painter.drawText(QRectF(plotArea.right() + 4, y - 12, 40, 24), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::number(degrees));
        }
        painter.save();
        painter.translate(pictureWidth - 8, plotArea.center().y());
        painter.rotate(90);
        painter.drawText(QRectF(-200, -12, 400, 24), Qt::AlignCenter, QStringLiteral("phase [deg]"));
        painter.restore();
    }
    painter.save();
    painter.translate(22, plotArea.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-200, -12, 400, 24), Qt::AlignCenter, QString::fromUtf8(graph.axis.data(), qsizetype(graph.axis.size())));
    painter.restore();
}

// The phase of a design's impedance on its own scale, -90 to +90 degrees from bottom to top.
void DrawPhase(QPainter& painter, const Scale& s, const EngineResult& result, const QColor& colour)
{
    QPainterPath phase;
    for (std::size_t i = 0; i < result.impedance.size(); ++i) {
        const double degrees = std::arg(result.impedance[i]) * 180.0 / M_PI;
        const QPointF point(s.X(result.points[i].f), plotArea.bottom() - plotArea.height() * (degrees + 90.0) / 180.0);
        if (i == 0)
            phase.moveTo(point);
        else
            phase.lineTo(point);
    }
    painter.setPen(QPen(colour, 1.5, Qt::DashLine));
    painter.drawPath(phase);
}

// The curves, clipped to the plot; a gap where a value does not exist.
void DrawCurves(QPainter& painter, const Scale& s, const std::vector<EngineResult>& results,
                const EngineGraphRow& graph)
{
    painter.save();
    painter.setClipRect(plotArea);
    for (std::size_t d = 0; d < results.size(); ++d) {
        const QColor colour = designColours[d % std::size(designColours)];
        QPainterPath path;
        bool drawing = false;
        for (std::size_t i = 0; i < results[d].points.size(); ++i) {
            const sim::Point& p = results[d].points[i];
            const double v = graph.quantity(results[d], i);
            if (!std::isfinite(v) || (s.logY && v <= 0)) {
                drawing = false;
                continue;
            }
            const QPointF point(s.X(p.f), std::clamp(s.Y(v), plotArea.top() - 10, plotArea.bottom() + 10));
            if (drawing)
                path.lineTo(point);
            else
                path.moveTo(point);
            drawing = true;
        }
        painter.setPen(QPen(colour, 2.5));
        painter.drawPath(path);
        if (graph.impedance)
            DrawPhase(painter, s, results[d], colour);
        // f3, where the range holds it: a dashed line and its value; a bandpass box's on
        // either side of its peak.
        const sim::Cutoffs& cutoffs = results[d].cutoffs;
        for (const double f3 : {cutoffs.f3, cutoffs.f3Low, cutoffs.f3High}) {
            if (std::isfinite(f3) && !graph.impedance) {
                QPen dashed(colour, 1.5, Qt::DashLine);
                painter.setPen(dashed);
                const double x = s.X(f3);
                painter.drawLine(QPointF(x, plotArea.top()), QPointF(x, plotArea.bottom()));
                painter.setPen(colour);
                const QString text = QString::fromStdString("f3 " + FixedText(f3, 1, 1) + " Hz");
                // The lower of two says its value on the left of its line, clear of the upper's.
                const double left = f3 == cutoffs.f3Low ? x - 5 - painter.fontMetrics().horizontalAdvance(text)
                                                        : x + 5;
                painter.drawText(QPointF(left, plotArea.bottom() - 10 - 24.0 * double(d)), text);
            }
        }
    }
    painter.restore();
}

// The legend, top right inside the plot.
void DrawLegend(QPainter& painter, const std::vector<EngineResult>& results, const QFontMetricsF& metrics)
{
    double width = 0;
    for (const EngineResult& r : results)
        width = std::max(width, metrics.horizontalAdvance(QString::fromStdString(r.label)));
    const QRectF legend(plotArea.right() - width - 70, plotArea.top() + 10, width + 60,
                        12 + 26.0 * double(results.size()));
    painter.fillRect(legend, QColor(40, 40, 40));
    for (std::size_t d = 0; d < results.size(); ++d) {
        const QColor colour = designColours[d % std::size(designColours)];
        const double y = legend.top() + 19 + 26.0 * double(d);
        painter.setPen(QPen(colour, 2.5));
        painter.drawLine(QPointF(legend.left() + 10, y), QPointF(legend.left() + 40, y));
        painter.drawText(QPointF(legend.left() + 50, y + 6), QString::fromStdString(results[d].label));
    }
}

void Draw(QPainter& painter, const std::vector<EngineResult>& results, const EngineGraphRow& graph)
{
    const Scale s = ScaleFor(results, graph);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(0, 0, pictureWidth, pictureHeight), QColor(192, 192, 192));
    painter.fillRect(plotArea, Qt::black);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(18);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    DrawTitle(painter, results, graph, font);
    DrawFrequencyGrid(painter, s);
    DrawValueGrid(painter, s, graph);
    DrawCurves(painter, s, results, graph);
    DrawLegend(painter, results, metrics);
}

} // namespace

bool WriteEnginePicture(const std::vector<EngineResult>& results, EngineGraph graph,
                        PlotFormat format, const std::string& path, std::string& error)
{
    if (results.empty() || results.front().points.empty()) {
        error = "nothing to draw";
        return false;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const EngineGraphRow& row = RowOf(graph);
    const QString title = QString::fromStdString("zunda-plot: " + std::string(row.title));
    if (format == PlotFormat::Png) {
        QImage image(pictureWidth, pictureHeight, QImage::Format_RGB32);
        QPainter painter(&image);
        Draw(painter, results, row);
        painter.end();
        if (!image.save(&buffer, "PNG")) {
            error = "cannot write " + path + ": the picture cannot be encoded";
            return false;
        }
    } else if (format == PlotFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(pictureWidth, pictureHeight));
        svg.setViewBox(QRect(0, 0, pictureWidth, pictureHeight));
        svg.setTitle(title);
        QPainter painter;
        if (!painter.begin(&svg)) {
            error = "cannot write " + path + ": the picture cannot be drawn";
            return false;
        }
        Draw(painter, results, row);
        painter.end();
    } else {
        // An A4 page across, the picture scaled to its width.
        QPdfWriter pdf(&buffer);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("zunda-plot"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            error = "cannot write " + path + ": the picture cannot be drawn";
            return false;
        }
        const QRect page = painter.viewport();
        const double scale = std::min(page.width() / double(pictureWidth), page.height() / double(pictureHeight));
        painter.scale(scale, scale);
        Draw(painter, results, row);
        painter.end();
    }
    return WriteText(std::string(bytes.constData(), std::size_t(bytes.size())), path, error);
}
