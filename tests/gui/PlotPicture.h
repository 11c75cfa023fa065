#pragma once
// The picture a graph window must show without its curves: the plot area, its grid, its
// edges and its labels, pixel by pixel, for comparing a whole client canvas at once.

#include "PlotFontDescription.h"
#include "platform/Canvas.h"
#include "platform/Gdi.h"
#include "platform/testing/Inside.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace plotpicture {

using platform::Colour;
using platform::RGB;

constexpr Colour background = RGB(192, 192, 192);
constexpr Colour gridGrey = RGB(192, 192, 192);
constexpr Colour black = RGB(0, 0, 0);
constexpr Colour white = RGB(255, 255, 255);
constexpr Colour red = RGB(255, 0, 0);
constexpr Colour green = RGB(0, 255, 0);
constexpr Colour cyan = RGB(0, 255, 255);

/// Columns of 10, 20, ..., 90 Hz and 100, ..., 900 Hz.
constexpr int logColumns[] = {10, 70, 105, 130, 150, 166, 179, 191, 201,
                              210, 270, 305, 330, 350, 366, 379, 391, 401};

struct Label {
    int x;
    int y;
    std::string text;
    Colour colour;
};

/// The colour of (x, y) in the bare plot area, labels and curves left out.
inline Colour GridPixel(bool logarithmic, int x, int y)
{
    const int bottom = logarithmic ? 211 : 210; // the white bottom edge line
    if ((x == 410 && y >= 10 && y <= bottom) || (y == bottom && x >= 10 && x <= 410))
        return white;
    if (x < 10 || x >= 410 || y < 10 || y >= bottom)
        return background;
    const bool row = y % 20 == 10 && y >= 30 && y <= 190 && x >= 11 && x <= 408;
    bool column = false;
    if (logarithmic)
        column = y >= 11 && std::find(std::begin(logColumns), std::end(logColumns), x)
                                != std::end(logColumns);
    else
        column = x % 20 == 10 && x >= 30 && x <= 390 && y >= 11 && y <= 208;
    return row || column ? gridGrey : black;
}

/// Width and height of a label's cell in the plot font.
inline void LabelCell(const Label& label, int& right, int& bottom)
{
    using namespace platform::inside;
    const ResolvedFont font = ResolveFont(PlotFontDescription());
    right = label.x + QFontMetrics(font.font).horizontalAdvance(FromAnsi(label.text));
    bottom = label.y + font.CellHeight();
}

/// The frequency labels every logarithmic grid carries.
inline std::vector<Label> FrequencyLabels()
{
    return {{11, 195, "10", cyan}, {151, 195, "50", cyan}, {211, 195, "100", cyan},
            {351, 195, "500", cyan}, {381, 195, "f [ Hz]", cyan}};
}

/// The cells of the labels, each measured once.
class LabelCells {
public:
    explicit LabelCells(const std::vector<Label>& labels)
    {
        for (const Label& label : labels) {
            Cell cell{label.x, label.y, 0, 0, label.colour};
            LabelCell(label, cell.right, cell.bottom);
            cells.push_back(cell);
        }
    }

    /// True when the pixel has the colour of a label whose cell holds it.
    bool Hold(int x, int y, Colour pixel) const
    {
        return std::any_of(cells.begin(), cells.end(), [&](const Cell& c) {
            return pixel == c.colour && x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        });
    }

    /// The pixels of its own colour in the cell of label i.
    int Inked(const platform::Canvas& canvas, std::size_t i) const
    {
        const Cell& c = cells[i];
        int inked = 0;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x)
                inked += canvas.Pixel(x, y) == c.colour;
        return inked;
    }

private:
    struct Cell {
        int left, top, right, bottom;
        Colour colour;
    };
    std::vector<Cell> cells;
};

/// Every pixel is the grid's, or the colour of a label whose cell holds it; every label
/// has at least one pixel of its colour in its cell.
inline void ExpectPicture(const platform::Canvas& canvas, bool logarithmic,
                          const std::vector<Label>& labels)
{
    const LabelCells cells(labels);
    for (std::size_t i = 0; i < labels.size(); ++i)
        EXPECT_GT(cells.Inked(canvas, i), 0)
            << "label \"" << labels[i].text << "\" at " << labels[i].x << "," << labels[i].y;
    int wrong = 0;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const Colour pixel = canvas.Pixel(x, y);
            if (pixel == GridPixel(logarithmic, x, y))
                continue;
            if (!cells.Hold(x, y, pixel) && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << pixel
                              << ", want " << GridPixel(logarithmic, x, y);
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace plotpicture
