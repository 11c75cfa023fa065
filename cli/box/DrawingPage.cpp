#include "cli/box/DrawingPage.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cmath>
#include <memory>
#include <numbers>

namespace drawing {

namespace {

constexpr int pngPixelsPerMm = 5;

QFont FontOf(double size)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, int(std::lround(size))));
    return font;
}

} // namespace

bool PageBytes(BoxFormat format, const std::string& title, const std::function<void(QPainter&)>& paint,
               std::string& bytes, std::string& error)
{
    QByteArray raw;
    QBuffer buffer(&raw);
    buffer.open(QIODevice::WriteOnly);
    QPainter painter;
    QSvgGenerator svg;
    std::unique_ptr<QPdfWriter> pdf;
    QImage image;
    bool begun = false;
    if (format == BoxFormat::Svg) {
        svg.setOutputDevice(&buffer);
        // 96 dpi: the size attribute comes out as the sheet's millimetres.
        svg.setResolution(96);
        svg.setSize(QSize(qRound(297 / 25.4 * 96), qRound(210 / 25.4 * 96)));
        svg.setViewBox(QRectF(0, 0, pageWidth, pageHeight));
        svg.setTitle(QString::fromStdString(title));
        begun = painter.begin(&svg);
    } else if (format == BoxFormat::Pdf) {
        pdf = std::make_unique<QPdfWriter>(&buffer);
        pdf->setResolution(1200);
        pdf->setPageSize(QPageSize(QPageSize::A4));
        pdf->setPageOrientation(QPageLayout::Landscape);
        pdf->setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf->setCreator(QStringLiteral("zunda-box"));
        pdf->setTitle(QString::fromStdString(title));
        begun = painter.begin(pdf.get());
        painter.scale(1200 / 254.0, 1200 / 254.0);
    } else {
        image = QImage(297 * pngPixelsPerMm, 210 * pngPixelsPerMm, QImage::Format_RGB32);
        image.setDotsPerMeterX(pngPixelsPerMm * 1000);
        image.setDotsPerMeterY(pngPixelsPerMm * 1000);
        begun = painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.scale(pngPixelsPerMm / 10.0, pngPixelsPerMm / 10.0);
    }
    if (!begun) {
        error = "the drawing cannot be made";
        return false;
    }
    painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Qt::white);
    paint(painter);
    painter.end();
    if (format == BoxFormat::Png && !image.save(&buffer, "PNG")) {
        error = "the drawing cannot be encoded";
        return false;
    }
    buffer.close();
    bytes.assign(raw.constData(), std::size_t(raw.size()));
    return true;
}

QRectF Labels::Box(const std::string& text, double size, const Anchor& anchor, bool vertical) const
{
    const QFontMetricsF metrics(FontOf(size));
    const double w = metrics.horizontalAdvance(QString::fromStdString(text));
    const double h = metrics.height();
    const double along = anchor.align < 0 ? 0 : anchor.align == 0 ? -w / 2 : -w;
    if (!vertical)
        return QRectF(anchor.x + along, anchor.y - h / 2, w, h);
    // Read from below: the text runs up from the anchor.
    return QRectF(anchor.x - h / 2, anchor.y - along - w, h, w);
}

bool Labels::Clear(const QRectF& box) const
{
    if (!QRectF(0, 0, pageWidth, pageHeight).contains(box))
        return false;
    for (const Area& other : taken)
        if ((other.owner < 0 || other.owner != current) && other.rect.intersects(box))
            return false;
    return true;
}

void Labels::Text(const std::string& text, double size, const std::vector<Anchor>& anchors, bool vertical)
{
    QRectF box = Box(text, size, anchors.front(), vertical);
    bool found = false;
    for (const Anchor& anchor : anchors) {
        const QRectF candidate = Box(text, size, anchor, vertical);
        if (Clear(candidate)) {
            box = candidate;
            found = true;
            break;
        }
    }
    // Rings of places around the first anchor, nearer ones first.
    const QRectF first = box;
    for (int ring = 1; !found && ring <= 60; ++ring)
        for (int step = 0; step < 8 * ring && !found; ++step) {
            const double angle = 2 * std::numbers::pi * step / (8 * ring);
            const QRectF candidate = first.translated(12 * ring * std::cos(angle), 12 * ring * std::sin(angle));
            if (Clear(candidate)) {
                box = candidate;
                found = true;
            }
        }
    taken.push_back({box, -1});
    const QFont font = FontOf(size);
    const QFontMetricsF metrics(font);
    painter.save();
    painter.setFont(font);
    if (vertical) {
        painter.translate(box.left(), box.bottom());
        painter.rotate(-90);
    } else {
        painter.translate(box.left(), box.top());
    }
    painter.drawText(QPointF(0, metrics.ascent()), QString::fromStdString(text));
    painter.restore();
}

} // namespace drawing
