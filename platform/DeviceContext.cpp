#include "platform/DeviceContext.h"

#include "platform/Canvas.h"
#include "platform/qt/CanvasImpl.h"
#include "platform/qt/GdiObject.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// A selected object deleted behind the context's back is never looked at: drawing then
// uses the stock object a fresh context starts with.
const GdiObject& Usable(HGDIOBJ object, int stockFallback)
{
    return *(IsUsableObject(object) ? object : GetStockObject(stockFallback));
}

} // namespace

DeviceContext::DeviceContext(Canvas& canvas)
    : canvas(canvas), pen(GetStockObject(BLACK_PEN)), brush(GetStockObject(WHITE_BRUSH)),
      font(GetStockObject(SYSTEM_FONT))
{
}

DeviceContext::~DeviceContext() = default;

HGDIOBJ DeviceContext::SelectObject(HGDIOBJ object)
{
    if (!IsUsableObject(object))
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (object->kind) {
    case GdiKind::Pen: slot = &pen; break;
    case GdiKind::Brush: slot = &brush; break;
    case GdiKind::Font: slot = &font; break;
    }
    return std::exchange(*slot, object);
}

void DeviceContext::MoveTo(int x, int y)
{
    penX = x;
    penY = y;
}

void DeviceContext::LineTo(int x, int y)
{
    const GdiObject& current = Usable(pen, BLACK_PEN);
    if (!current.IsNullPen()) {
        if (DrawingSink* sink = canvas.Sink())
            sink->Line(penX, penY, x, y, pen, current.colour);
        // Bresenham from the current position; the loop stops on reaching the end point,
        // so the end point itself is left for the next line to cover.
        int px = penX;
        int py = penY;
        const int dx = std::abs(x - px);
        const int dy = -std::abs(y - py);
        const int sx = px < x ? 1 : -1;
        const int sy = py < y ? 1 : -1;
        int error = dx + dy;
        // The image is reached once per line: asking it for a row per pixel costs a
        // detach check and two calls each time.
        QImage& image = canvas.Native().image;
        const int width = image.width();
        const int height = image.height();
        uchar* const bits = width > 0 && height > 0 ? image.bits() : nullptr;
        const qsizetype stride = image.bytesPerLine();
        const QRgb rgb = ToQRgb(current.colour);
        while (px != x || py != y) {
            if (bits && px >= 0 && py >= 0 && px < width && py < height)
                reinterpret_cast<QRgb*>(bits + py * stride)[px] = rgb;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                px += sx;
            }
            if (twice <= dx) {
                error += dx;
                py += sy;
            }
        }
    }
    penX = x;
    penY = y;
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return;
    const GdiObject& outline = Usable(pen, BLACK_PEN);
    const GdiObject& fill = Usable(brush, WHITE_BRUSH);
    const bool framed = !outline.IsNullPen();
    if (DrawingSink* sink = canvas.Sink())
        sink->Rectangle(left, top, right, bottom, !fill.nullBrush, fill.colour, framed,
                        outline.colour);
    if (!fill.nullBrush) {
        if (framed)
            canvas.FillRect(left + 1, top + 1, right - 1, bottom - 1, fill.colour);
        else
            canvas.FillRect(left, top, right, bottom, fill.colour);
    }
    if (framed) {
        canvas.FillRect(left, top, right, top + 1, outline.colour);
        canvas.FillRect(left, bottom - 1, right, bottom, outline.colour);
        canvas.FillRect(left, top, left + 1, bottom, outline.colour);
        canvas.FillRect(right - 1, top, right, bottom, outline.colour);
    }
}

void DeviceContext::TextOut(int x, int y, std::string_view text)
{
    if (text.empty())
        return;
    const GdiObject& fontObject = Usable(font, SYSTEM_FONT);
    const ResolvedFont& resolved = fontObject.Font();
    const GdiObject::TextImage& drawn = fontObject.Text(std::string(text));
    if (DrawingSink* sink = canvas.Sink()) {
        DrawnText drawnText;
        drawnText.x = x;
        drawnText.y = y;
        drawnText.utf8 = FromAnsi(text).toStdString();
        drawnText.family = resolved.font.family().toStdString();
        drawnText.pixelSize = resolved.font.pixelSize();
        drawnText.weight = resolved.font.weight();
        drawnText.italic = resolved.font.italic();
        drawnText.ascent = resolved.ascent;
        drawnText.advance = drawn.advance;
        drawnText.cellHeight = resolved.CellHeight();
        drawnText.colour = textColour;
        drawnText.opaque = bkMode == OPAQUE;
        drawnText.background = bkColour;
        sink->Text(drawnText);
    }
    if (bkMode == OPAQUE)
        canvas.FillRect(x, y, x + drawn.advance, y + resolved.CellHeight(), bkColour);
    QImage& image = canvas.Native().image;
    if (!drawn.coverage.isNull()) {
        // The glyphs as the font drew them once, put down in the text colour. Text is
        // drawn at whole pixels without antialiasing, so the pixels are those Qt would set.
        const QImage& coverage = drawn.coverage;
        const int left = std::max(x, 0);
        const int right = std::min(x + coverage.width(), image.width());
        const int top = std::max(y, 0);
        const int bottom = std::min(y + coverage.height(), image.height());
        if (left >= right || top >= bottom)
            return;
        const QRgb rgb = ToQRgb(textColour);
        uchar* const bits = image.bits();
        const qsizetype stride = image.bytesPerLine();
        for (int row = top; row < bottom; ++row) {
            const auto* from = reinterpret_cast<const QRgb*>(coverage.constScanLine(row - y));
            auto* to = reinterpret_cast<QRgb*>(bits + row * stride);
            for (int column = left; column < right; ++column)
                if (qAlpha(from[column - x]) != 0)
                    to[column] = rgb;
        }
        return;
    }
    QPainter painter(&image);
    // Glyphs stay inside their cells, as the font's ascent and descent promise: accented
    // capitals of small sizes would otherwise reach a row or two above the text's top edge.
    painter.setClipRect(x, y, drawn.advance, resolved.CellHeight());
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(resolved.font);
    painter.setPen(ToQColor(textColour));
    painter.drawText(QPoint(x, y + resolved.ascent), FromAnsi(text));
}

int DeviceContext::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(bkMode, mode);
}

Colour DeviceContext::SetBkColor(Colour colour)
{
    return std::exchange(bkColour, colour & 0xFFFFFF);
}

Colour DeviceContext::SetTextColor(Colour colour)
{
    return std::exchange(textColour, colour & 0xFFFFFF);
}

} // namespace platform
