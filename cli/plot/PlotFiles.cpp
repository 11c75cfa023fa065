#include "cli/plot/PlotFiles.h"

#include "cli/front/Front.h"
#include "cli/plot/PlotSession.h"
#include "core/PlotRows.h"
#include "files/AtomicFile.h"
#include "platform/Canvas.h"
#include "platform/ClientPicture.h"
#include "files/File.h"
#include "text/CodePage.h"
#include "design/DesignWindow.h"
#include "design/DesignState.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace {

QColor ToColor(platform::Colour colour)
{
    return QColor(platform::RedOf(colour), platform::GreenOf(colour), platform::BlueOf(colour));
}

/// Paints what a device context draws onto a vector page, by the canvas's pixel rules: a
/// pixel (x, y) is the unit square from (x, y) to (x + 1, y + 1). Lines drawn with the curve
/// pens are left out: the curves come from their unrounded values instead.
class VectorSink : public platform::DrawingSink {
public:
    explicit VectorSink(QPainter& painter) : painter(painter) {}

    void Line(int x1, int y1, int x2, int y2, platform::HGDIOBJ pen,
              platform::Colour colour) override
    {
        if (pen == designState.redPen || pen == designState.greenPen)
            return;
        if (y1 == y2 || x1 == x2) {
            // The pixels from the start up to, not including, the end.
            const int left = x1 <= x2 ? x1 : x2 + 1;
            const int right = x1 <= x2 ? x2 : x1 + 1;
            const int top = y1 <= y2 ? y1 : y2 + 1;
            const int bottom = y1 <= y2 ? y2 : y1 + 1;
            if (y1 == y2)
                Fill(left, y1, right, y1 + 1, colour);
            else
                Fill(x1, top, x1 + 1, bottom, colour);
            return;
        }
        QPen line(ToColor(colour), 1.0);
        line.setCapStyle(Qt::FlatCap);
        painter.setPen(line);
        painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
    }

    void Rectangle(int left, int top, int right, int bottom, bool filled, platform::Colour fill,
                   bool framed, platform::Colour outline) override
    {
        if (filled)
            Fill(left, top, right, bottom, fill);
        if (framed) {
            Fill(left, top, right, top + 1, outline);
            Fill(left, bottom - 1, right, bottom, outline);
            Fill(left, top, left + 1, bottom, outline);
            Fill(right - 1, top, right, bottom, outline);
        }
    }

    void Text(const platform::DrawnText& text) override
    {
        if (text.opaque)
            Fill(text.x, text.y, text.x + text.advance, text.y + text.cellHeight,
                 text.background);
        QFont font(QString::fromStdString(text.family));
        font.setPixelSize(text.pixelSize);
        font.setWeight(QFont::Weight(text.weight));
        font.setItalic(text.italic);
        painter.setFont(font);
        painter.setPen(ToColor(text.colour));
        painter.drawText(QPointF(text.x, text.y + text.ascent), QString::fromStdString(text.utf8));
    }

    void Fill(int left, int top, int right, int bottom, platform::Colour colour)
    {
        if (right > left && bottom > top)
            painter.fillRect(QRectF(left, top, right - left, bottom - top), ToColor(colour));
    }

private:
    QPainter& painter;
};

/// A curve through the sample columns at its unrounded rows, held to the plot's rows as the
/// window holds it; through the middle of the pixels the window sets.
void DrawCurve(QPainter& painter, const CurveLine& curve)
{
    QPainterPath path;
    for (std::size_t i = 0; i < curve.rowValues.size(); ++i) {
        const double row = std::clamp(curve.rowValues[i], 0.0, double(topRow));
        const QPointF point(SampleX(int(i)) + 0.5, plotBottom - row + 0.5);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    QPen pen(curve.red ? QColor(255, 0, 0) : QColor(0, 255, 0), 1.0);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

// The bytes replace the file only once they are all written and synced.
bool WriteWhole(const std::string& path, const QByteArray& bytes, std::string& error)
{
    const files::WholeFileResult result =
        files::ReplaceWholeFile(path, bytes.constData(), std::size_t(bytes.size()));
    // The directory is synced after the rename: the file is there all the same, and the
    // user is told that a crash could still lose it.
    if (result.replaced) {
        if (!result.synced)
            std::cerr << "zunda-plot: " << front::SyncFailedText(path, files::ErrorText(result.error)) << "\n";
        return true;
    }
    error = "cannot write " + path + ": " + files::ErrorText(result.error);
    return false;
}

} // namespace

bool WritePng(const PlotSession& session, const std::string& path, std::string& error)
{
    const std::unique_ptr<platform::Canvas> picture = session.Picture();
    if (!picture) {
        error = "the graph window cannot be drawn";
        return false;
    }
    const platform::Canvas& canvas = *picture;
    QImage image(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const platform::Colour c = canvas.Pixel(x, y);
            image.setPixel(x, y, qRgb(platform::RedOf(c), platform::GreenOf(c), platform::BlueOf(c)));
        }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        error = "cannot write " + path + ": the picture cannot be encoded";
        return false;
    }
    return WriteWhole(path, bytes, error);
}

bool WriteVectorPicture(PlotSession& session, PlotFormat format, const std::string& path,
                        std::string& error)
{
    platform::Canvas& canvas = session.Canvas();
    const int width = canvas.Width();
    const int height = canvas.Height();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    std::unique_ptr<QPdfWriter> pdf;
    QPaintDevice* device = &svg;
    if (format == PlotFormat::Svg) {
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setResolution(96);
        svg.setTitle(QString::fromStdString(codepage::AnsiToUtf8(session.Graph().GetTitle())));
    } else {
        // One point per pixel: at 72 dpi the page shows the window at its own size.
        pdf = std::make_unique<QPdfWriter>(&buffer);
        pdf->setResolution(72);
        pdf->setPageSize(QPageSize(QSizeF(width, height), QPageSize::Point));
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf->setCreator(QStringLiteral("zunda-plot"));
        pdf->setTitle(QString::fromStdString(codepage::AnsiToUtf8(session.Graph().GetTitle())));
        device = pdf.get();
    }
    QPainter painter;
    if (!painter.begin(device)) {
        error = "cannot write " + path + ": the picture cannot be drawn";
        return false;
    }
    VectorSink sink(painter);
    sink.Fill(0, 0, width, height, canvas.Pixel(0, 0));
    // The window draws itself once more, this time heard by the sink.
    canvas.SetSink(&sink);
    session.Graph().Redraw();
    canvas.SetSink(nullptr);
    // The controls' texts are part of the picture; a scroll bar means nothing on paper.
    for (const platform::DrawnText& text : platform::StaticTexts(session.Graph()))
        sink.Text(text);
    for (const CurveLine& curve : CurveLines(session.Design()))
        DrawCurve(painter, curve);
    painter.end();
    return WriteWhole(path, bytes, error);
}

bool WriteText(const std::string& text, const std::string& path, std::string& error)
{
    if (path == "-") {
        if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size()
            || std::fflush(stdout) != 0) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    return WriteWhole(path, QByteArray(text.data(), qsizetype(text.size())), error);
}
