#include "core/BoxSheets.h"

#include "core/NumberText.h"

#include <algorithm>

namespace {

struct Shelf {
    double y = 0;
    double height = 0;
    double used = 0; ///< width taken, the kerf after the last board not counted
};

struct OpenSheet {
    BoardSheet sheet;
    std::vector<Shelf> shelves;
    double bottom = 0; ///< below the last shelf
};

// The board on a shelf, in the first orientation that fits; false for none.
bool PlaceOnShelf(Shelf& shelf, double sheetWidth, double kerf, NestedBoard board, double length,
                  double across, BoardSheet& sheet)
{
    const double start = shelf.used > 0 ? shelf.used + kerf : 0;
    for (const bool turned : {false, true}) {
        const double w = turned ? across : length, h = turned ? length : across;
        if (start + w <= sheetWidth && h <= shelf.height) {
            board.x = start;
            board.y = shelf.y;
            board.width = w;
            board.height = h;
            board.turned = turned;
            shelf.used = start + w;
            sheet.boards.push_back(board);
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::vector<BoardSheet>> NestBoards(const std::vector<CutPart>& cutList, double width,
                                                  double height, double kerf, std::string& error)
{
    struct Board {
        const CutPart* row;
        int copy;
    };
    std::vector<Board> boards;
    for (const CutPart& row : cutList)
        if (row.kind == PartKind::Board)
            for (int i = 1; i <= row.count; ++i)
                boards.push_back({&row, i});
    // Thicker sheets first, then the longest boards.
    std::stable_sort(boards.begin(), boards.end(), [](const Board& a, const Board& b) {
        if (a.row->thickness != b.row->thickness)
            return a.row->thickness > b.row->thickness;
        return a.row->length > b.row->length || (a.row->length == b.row->length && a.row->width > b.row->width);
    });
    std::vector<OpenSheet> open;
    for (const Board& board : boards) {
        const double length = board.row->length, across = board.row->width;
        const bool lengthwise = length <= width && across <= height;
        const bool turned = across <= width && length <= height;
        if (!lengthwise && !turned) {
            error = "the " + board.row->part + " of " + FixedText(length, 0, 1) + " x " + FixedText(across, 0, 1)
                + " mm is larger than a sheet of " + FixedText(width, 0, 1) + " x " + FixedText(height, 0, 1) + " mm";
            return std::nullopt;
        }
        NestedBoard nested{board.row->part, board.copy, 0, 0, 0, 0, false};
        bool placed = false;
        for (OpenSheet& sheet : open) {
            if (sheet.sheet.thickness != board.row->thickness)
                continue;
            for (Shelf& shelf : sheet.shelves)
                if ((placed = PlaceOnShelf(shelf, width, kerf, nested, length, across, sheet.sheet)))
                    break;
            if (placed)
                break;
            // A new shelf under the last, as high as this board lies lengthwise (or turned
            // where only that fits the width).
            const double h = lengthwise ? across : length;
            const double y = sheet.shelves.empty() ? 0 : sheet.bottom + kerf;
            if (y + h <= height) {
                sheet.shelves.push_back({y, h, 0});
                sheet.bottom = y + h;
                placed = PlaceOnShelf(sheet.shelves.back(), width, kerf, nested, length, across, sheet.sheet);
                if (placed)
                    break;
            }
        }
        if (!placed) {
            OpenSheet sheet;
            sheet.sheet.thickness = board.row->thickness;
            const double h = lengthwise ? across : length;
            sheet.shelves.push_back({0, h, 0});
            sheet.bottom = h;
            PlaceOnShelf(sheet.shelves.back(), width, kerf, nested, length, across, sheet.sheet);
            open.push_back(std::move(sheet));
        }
    }
    std::vector<BoardSheet> sheets;
    for (OpenSheet& sheet : open)
        sheets.push_back(std::move(sheet.sheet));
    return sheets;
}
