// The boards of a cut list nested on sheets: every board once, inside its sheet, the kerf
// between any two, each sheet of one thickness.
#include "core/BoxSheets.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

void ExpectNested(const std::vector<CutPart>& cutList, const std::vector<BoardSheet>& sheets, double width,
                  double height, double kerf)
{
    std::map<std::pair<std::string, double>, int> wanted, found;
    for (const CutPart& row : cutList)
        if (row.kind == PartKind::Board)
            wanted[{row.part, row.thickness}] += row.count;
    for (const BoardSheet& sheet : sheets) {
        for (std::size_t i = 0; i < sheet.boards.size(); ++i) {
            const NestedBoard& a = sheet.boards[i];
            ++found[{a.part, sheet.thickness}];
            EXPECT_GE(a.x, 0);
            EXPECT_GE(a.y, 0);
            EXPECT_LE(a.x + a.width, width + 1e-9) << a.part;
            EXPECT_LE(a.y + a.height, height + 1e-9) << a.part;
            // Its size is a row's, lengthwise or turned.
            bool sized = false;
            for (const CutPart& row : cutList)
                if (row.part == a.part && row.thickness == sheet.thickness)
                    sized = sized || (a.turned ? a.height == row.length && a.width == row.width
                                               : a.width == row.length && a.height == row.width);
            EXPECT_TRUE(sized) << a.part;
            for (std::size_t j = i + 1; j < sheet.boards.size(); ++j) {
                const NestedBoard& b = sheet.boards[j];
                const bool apart = a.x + a.width + kerf <= b.x + 1e-9 || b.x + b.width + kerf <= a.x + 1e-9
                    || a.y + a.height + kerf <= b.y + 1e-9 || b.y + b.height + kerf <= a.y + 1e-9;
                EXPECT_TRUE(apart) << a.part << " and " << b.part << " closer than the kerf";
            }
        }
    }
    EXPECT_EQ(found, wanted);
}

TEST(BoxSheetsTest, EveryBoardOnceWithTheKerfBetween)
{
    const std::vector<CutPart> box = {
        {"front", 1, 632.1, 404.4, 36, PartKind::Board}, {"back", 1, 632.1, 404.4, 18, PartKind::Board},
        {"bottom", 1, 404.4, 227.7, 18, PartKind::Board}, {"top", 1, 404.4, 227.7, 18, PartKind::Board},
        {"side", 2, 596.1, 227.7, 18, PartKind::Board},  {"vent tube", 2, 150, 50, 3, PartKind::Tube},
    };
    struct Row {
        double width, height, kerf;
        std::size_t sheets; ///< by hand
    };
    const Row rows[] = {
        // One 36 mm sheet for the front; the 18 mm boards all on one more.
        {2440, 1220, 3, 2},
        {2440, 1220, 0, 2},
        // 700 x 650, kerf 4: the front alone; the back (404.4 high) with a side under it at
        // 408.4; the other side with the bottom under it at 231.7; the top, which would
        // end at 691.1, on a fourth.
        {700, 650, 4, 4},
    };
    for (const Row& row : rows) {
        std::string error;
        const std::optional<std::vector<BoardSheet>> sheets = NestBoards(box, row.width, row.height, row.kerf, error);
        ASSERT_TRUE(sheets) << error;
        ExpectNested(box, *sheets, row.width, row.height, row.kerf);
        EXPECT_EQ(sheets->size(), row.sheets) << row.width << "x" << row.height;
    }
    // Boards cut to the last millimetre of a sheet, the kerf only between them: two of
    // 500 x 300 and a kerf of 5 fill 1005 x 300.
    const std::vector<CutPart> pair = {{"side", 2, 500, 300, 18, PartKind::Board}};
    std::string error;
    const std::optional<std::vector<BoardSheet>> tight = NestBoards(pair, 1005, 300, 5, error);
    ASSERT_TRUE(tight) << error;
    EXPECT_EQ(tight->size(), 1u);
    const std::optional<std::vector<BoardSheet>> over = NestBoards(pair, 1004.9, 300, 5, error);
    ASSERT_TRUE(over) << error;
    EXPECT_EQ(over->size(), 2u);
}

TEST(BoxSheetsTest, ABoardLargerThanTheSheetIsRefused)
{
    const std::vector<CutPart> big = {{"front", 1, 2500, 600, 18, PartKind::Board}};
    std::string error;
    EXPECT_FALSE(NestBoards(big, 2440, 1220, 3, error));
    EXPECT_EQ(error, "the front of 2500.0 x 600.0 mm is larger than a sheet of 2440.0 x 1220.0 mm");
    // Turned, it fits a sheet taller than wide.
    EXPECT_TRUE(NestBoards(big, 1220, 2600, 3, error));
}

} // namespace
