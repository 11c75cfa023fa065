#pragma once
// The boards of a cut list nested on standard sheets, a saw kerf kept between them: shelf
// packing, first fit by decreasing length (E. G. Coffman, M. R. Garey, D. S. Johnson and
// R. E. Tarjan, "Performance bounds for level-oriented two-dimensional packing
// algorithms", SIAM J. Comput. 9(4), 1980: FFDH). Every shelf and every board on it is a
// straight cut through, as a panel saw makes them. Boards of each thickness go on sheets
// of their own. Lengths in mm; a sheet's x runs along its width, y down from its top edge.

#include "core/BoxGeometry.h"

#include <optional>
#include <string>
#include <vector>

struct NestedBoard {
    std::string part;
    int copy = 1;          ///< which of the row's count
    double x = 0, y = 0;   ///< top left corner on the sheet
    double width = 0;      ///< along the sheet's width
    double height = 0;
    bool turned = false;   ///< the board's length runs along the sheet's height
};

struct BoardSheet {
    double thickness = 0;
    std::vector<NestedBoard> boards;
};

/// The boards (kind Board) of the cut list on sheets of width x height, kerf between
/// neighbours; nullopt, with a message, where a board is larger than a sheet.
std::optional<std::vector<BoardSheet>> NestBoards(const std::vector<CutPart>& cutList, double width,
                                                  double height, double kerf, std::string& error);
