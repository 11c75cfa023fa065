// Pixel rules of the device context and the canvas it draws into.
#include "platform/Canvas.h"
#include "platform/DeviceContext.h"
#include "platform/Gdi.h"
#include "platform/testing/Inside.h"
#include "PlotFontDescription.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

using namespace platform;
using namespace platform::inside;

namespace {

constexpr Colour grey = RGB(192, 192, 192);
constexpr Colour red = RGB(255, 0, 0);
constexpr Colour blue = RGB(0, 0, 255);
constexpr Colour cyan = RGB(0, 255, 255);
constexpr Colour black = RGB(0, 0, 0);

class Drawing : public ::testing::Test {
protected:
    Canvas canvas{420, 230, grey};
    DeviceContext dc{canvas};
    HGDIOBJ redPen = CreatePen(PS_SOLID, 1, red);
    HGDIOBJ blueBrush = CreateSolidBrush(blue);

    ~Drawing() override
    {
        DeleteObject(redPen);
        DeleteObject(blueBrush);
    }

    int Count(Colour colour) const
    {
        int n = 0;
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                n += canvas.Pixel(x, y) == colour;
        return n;
    }

    // Every pixel of the colour lies in [left, right) x [top, bottom).
    bool OnlyInside(Colour colour, int left, int top, int right, int bottom) const
    {
        for (int y = 0; y < canvas.Height(); ++y)
            for (int x = 0; x < canvas.Width(); ++x)
                if (canvas.Pixel(x, y) == colour
                    && (x < left || x >= right || y < top || y >= bottom))
                    return false;
        return true;
    }
};

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
};

TEST_F(Drawing, LineCoversStartButNotEnd)
{
    const LineCase cases[] = {
        {"horizontal", 5, 5, 15, 5},      {"horizontal leftward", 15, 7, 5, 7},
        {"vertical", 20, 5, 20, 25},      {"vertical upward", 22, 25, 22, 5},
        {"diagonal", 30, 5, 40, 15},      {"diagonal up-left", 60, 25, 50, 15},
        {"shallow", 70, 5, 90, 9},        {"steep", 100, 5, 103, 25},
        {"one pixel", 110, 5, 111, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvas.Fill(grey);
        dc.SelectObject(redPen);
        dc.MoveTo(c.x0, c.y0);
        dc.LineTo(c.x1, c.y1);
        EXPECT_EQ(canvas.Pixel(c.x0, c.y0), red);
        EXPECT_EQ(canvas.Pixel(c.x1, c.y1), grey);
        // One pixel per step along the major axis, none outside the line's box.
        EXPECT_EQ(Count(red), std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0)));
        EXPECT_TRUE(OnlyInside(red, std::min(c.x0, c.x1), std::min(c.y0, c.y1),
                               std::max(c.x0, c.x1) + 1, std::max(c.y0, c.y1) + 1));
        EXPECT_EQ(dc.CurrentX(), c.x1);
        EXPECT_EQ(dc.CurrentY(), c.y1);
    }
}

TEST_F(Drawing, PolylineSetsCornersButNotItsLastPoint)
{
    dc.SelectObject(redPen);
    const int points[][2] = {{10, 100}, {14, 90}, {18, 120}, {22, 120}, {26, 95}};
    dc.MoveTo(points[0][0], points[0][1]);
    for (int i = 1; i < 5; ++i)
        dc.LineTo(points[i][0], points[i][1]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(canvas.Pixel(points[i][0], points[i][1]), red) << "point " << i;
    EXPECT_EQ(canvas.Pixel(26, 95), grey);
}

TEST_F(Drawing, NullPenDrawsNothingButMoves)
{
    dc.SelectObject(GetStockObject(NULL_PEN));
    dc.MoveTo(5, 5);
    dc.LineTo(50, 40);
    EXPECT_EQ(Count(grey), canvas.Width() * canvas.Height());
    EXPECT_EQ(dc.CurrentX(), 50);
    EXPECT_EQ(dc.CurrentY(), 40);
}

TEST_F(Drawing, RectangleOutlineWithPenInsideWithBrush)
{
    dc.SelectObject(redPen);
    dc.SelectObject(blueBrush);
    dc.Rectangle(20, 30, 30, 38);
    for (int y = 25; y < 45; ++y)
        for (int x = 15; x < 35; ++x) {
            const bool inside = x >= 20 && x < 30 && y >= 30 && y < 38;
            const bool edge = x == 20 || x == 29 || y == 30 || y == 37;
            const Colour want = !inside ? grey : edge ? red : blue;
            ASSERT_EQ(canvas.Pixel(x, y), want) << x << "," << y;
        }
}

TEST_F(Drawing, RectangleWithNullBrushOrNullPen)
{
    dc.SelectObject(redPen);
    dc.SelectObject(GetStockObject(NULL_BRUSH));
    dc.Rectangle(20, 20, 30, 30);
    EXPECT_EQ(Count(red), 36);
    EXPECT_EQ(canvas.Pixel(25, 25), grey);

    canvas.Fill(grey);
    dc.SelectObject(blueBrush);
    dc.SelectObject(GetStockObject(NULL_PEN));
    dc.Rectangle(20, 20, 30, 30);
    EXPECT_EQ(Count(blue), 100);
    EXPECT_TRUE(OnlyInside(blue, 20, 20, 30, 30));
}

TEST_F(Drawing, BlackPlotAreas)
{
    struct Case {
        int bottom;
    } const cases[] = {{210}, {211}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottom);
        canvas.Fill(grey);
        // A fresh context's black pen outlines the black brush's fill.
        DeviceContext fresh(canvas);
        fresh.SelectObject(GetStockObject(BLACK_BRUSH));
        fresh.Rectangle(10, 10, 410, c.bottom);
        EXPECT_EQ(Count(black), 400 * (c.bottom - 10));
        EXPECT_TRUE(OnlyInside(black, 10, 10, 410, c.bottom));
    }
}

TEST_F(Drawing, FreshContextState)
{
    EXPECT_EQ(dc.CurrentPen(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.CurrentBrush(), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.CurrentFont(), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetTextColor(), black);
    EXPECT_EQ(ColourOf(GetStockObject(LTGRAY_BRUSH)), RGB(192, 192, 192));
    EXPECT_EQ(KindOf(GetStockObject(SYSTEM_FONT)), GdiKind::Font);
}

TEST_F(Drawing, SelectObjectReturnsThePreviousOfItsKind)
{
    HGDIOBJ font = CreateFontIndirect(PlotFontDescription());
    EXPECT_EQ(dc.SelectObject(redPen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.SelectObject(blueBrush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(dc.SelectObject(font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(dc.CurrentPen(), redPen);
    EXPECT_EQ(dc.SelectObject(GetStockObject(WHITE_PEN)), redPen);
    EXPECT_EQ(dc.CurrentBrush(), blueBrush);
    EXPECT_EQ(dc.CurrentFont(), font);

    EXPECT_EQ(dc.SelectObject(nullptr), nullptr);
    EXPECT_EQ(dc.CurrentPen(), GetStockObject(WHITE_PEN));
    EXPECT_EQ(dc.CurrentBrush(), blueBrush);
    EXPECT_EQ(dc.CurrentFont(), font);

    EXPECT_EQ(dc.SelectObject(GetStockObject(SYSTEM_FONT)), font);
    DeleteObject(font);
    // A deleted handle is refused and changes nothing.
    EXPECT_EQ(dc.SelectObject(font), nullptr);
    EXPECT_EQ(dc.CurrentFont(), GetStockObject(SYSTEM_FONT));
}

TEST_F(Drawing, ModeAndColourSettersReturnThePreviousValue)
{
    EXPECT_EQ(dc.SetBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_EQ(dc.SetBkMode(OPAQUE), TRANSPARENT);
    EXPECT_EQ(dc.SetBkColor(black), RGB(255, 255, 255));
    EXPECT_EQ(dc.SetBkColor(red), black);
    EXPECT_EQ(dc.SetTextColor(cyan), black);
    EXPECT_EQ(dc.SetTextColor(red), cyan);
}

TEST_F(Drawing, PenDeletedWhileSelectedFallsBackToBlack)
{
    HGDIOBJ pen = CreatePen(PS_SOLID, 1, blue);
    dc.SelectObject(pen);
    DeleteObject(pen);
    dc.MoveTo(5, 5);
    dc.LineTo(15, 5);
    EXPECT_EQ(Count(black), 10);
}

TEST_F(Drawing, TextSitsInItsCellFromTheTopLeftCorner)
{
    HGDIOBJ plotFont = CreateFontIndirect(PlotFontDescription());
    const ResolvedFont resolved = ResolveFont(PlotFontDescription());
    const QFontMetrics metrics(resolved.font);
    const char* const texts[] = {"10", "f [ Hz]", "Ozvu\xE8nice", "P\xD8\xCDKLAD \xDAjezd", "500"};
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(cyan);
    dc.SelectObject(plotFont);
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        canvas.Fill(grey);
        const int x = 151;
        const int y = 195;
        dc.TextOut(x, y, text);
        const int advance = metrics.horizontalAdvance(FromAnsi(text));
        EXPECT_GT(Count(cyan), 0);
        EXPECT_TRUE(OnlyInside(cyan, x, y, x + advance, y + resolved.CellHeight()));
        // Crisp glyphs: nothing but the text colour on the background.
        EXPECT_EQ(Count(cyan) + Count(grey), canvas.Width() * canvas.Height());
    }
    dc.SelectObject(GetStockObject(SYSTEM_FONT));
    DeleteObject(plotFont);
}

TEST_F(Drawing, OpaqueTextFillsItsCellTransparentTextDoesNot)
{
    const ResolvedFont resolved = ResolveFont(DefaultLogFont());
    const int advance = QFontMetrics(resolved.font).horizontalAdvance(QStringLiteral("Vb"));
    const int cell = resolved.CellHeight();
    dc.SetTextColor(red);
    dc.SetBkColor(black);
    dc.TextOut(80, 80, "Vb");
    EXPECT_GT(Count(red), 0);
    EXPECT_EQ(Count(red) + Count(black), advance * cell);
    EXPECT_TRUE(OnlyInside(black, 80, 80, 80 + advance, 80 + cell));

    canvas.Fill(grey);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(80, 80, "Vb");
    EXPECT_GT(Count(red), 0);
    EXPECT_EQ(Count(black), 0);
}

// A positive height is a cell height: the font is the largest cell not above it, and among
// the pixel sizes that give that cell the smallest. Checked against every pixel size, for
// the regular and the bold face and heights from a few pixels to far beyond any window's.
TEST(FontCells, LargestCellNotAboveTheHeightAtTheSmallestSize)
{
    for (const int weight : {FW_NORMAL, FW_BOLD}) {
        LogFont description = DefaultLogFont();
        description.weight = weight;
        for (int height = 1; height <= 48; ++height) {
            description.height = height;
            const ResolvedFont resolved = ResolveFont(description);
            const int chosen = resolved.font.pixelSize();
            const int cell = resolved.CellHeight();
            SCOPED_TRACE("weight " + std::to_string(weight) + " height " + std::to_string(height)
                         + " pixel size " + std::to_string(chosen));
            QFont probe = resolved.font;
            for (int size = 1; size <= 4 * height + 8; ++size) {
                probe.setPixelSize(size);
                const QFontMetrics metrics(probe);
                const int other = metrics.ascent() + metrics.descent();
                if (other <= height) {
                    EXPECT_LE(other, cell) << "size " << size << " has a larger cell";
                }
                if (size < chosen) {
                    EXPECT_NE(other, cell) << "size " << size << " has the same cell";
                }
            }
            if (chosen > 1) {
                EXPECT_LE(cell, height);
            }
        }
    }
}

TEST(CanvasPixels, PixelsOutsideAndResize)
{
    Canvas canvas(20, 10, grey);
    canvas.SetPixel(3, 4, red);
    canvas.SetPixel(25, 4, red); // off the canvas: ignored
    EXPECT_EQ(canvas.Pixel(3, 4), red);
    EXPECT_EQ(canvas.Pixel(-1, 0), 0u);
    EXPECT_EQ(canvas.Pixel(20, 0), 0u);
    canvas.FillRect(-5, -5, 2, 2, blue);
    EXPECT_EQ(canvas.Pixel(0, 0), blue);
    EXPECT_EQ(canvas.Pixel(2, 2), grey);
    canvas.Resize(30, 12, black);
    EXPECT_EQ(canvas.Width(), 30);
    EXPECT_EQ(canvas.Height(), 12);
    EXPECT_EQ(canvas.Pixel(3, 4), red);
    EXPECT_EQ(canvas.Pixel(25, 4), black);
    EXPECT_EQ(CanvasImage(canvas).format(), QImage::Format_RGB32);
}

} // namespace
