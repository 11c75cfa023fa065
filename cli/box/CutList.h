#pragma once
// The box as text: the table a builder takes to the saw, and the same list as CSV.

#include "cli/box/BoxDesign.h"
#include "core/BoxGeometry.h"
#include "core/BoxSheets.h"

#include <array>
#include <optional>
#include <vector>

#include <string>

/// The boards nested on sheets of one size.
struct SheetPlan {
    std::array<double, 2> size{}; ///< mm, width x height
    double kerf = 0;              ///< mm
    std::vector<BoardSheet> sheets;
};

/// The summary, the cut list, the holes, the vent, the sheets and the checks, for
/// standard output.
std::string CutListText(const BoxDesign& design, const BoxPlan& plan, const std::optional<SheetPlan>& sheets);

/// A first line "# gross_l=... inner_mm=WxHxD outer_mm=WxHxD joinery=front|sides", the
/// header part,count,length_mm,width_mm,thickness_mm,kind and one row per cut-list entry,
/// kind board or tube.
std::string CutListCsv(const BoxPlan& plan);

/// The joinery in words, for the cut list and the drawing.
std::string JoineryText(Joinery joinery);

/// "front" or "sides", as --joinery takes it.
const char* JoineryWord(Joinery joinery);

/// The panel's name with its number where the box has several of it ("side 1").
std::vector<std::string> PanelNames(const BoxPlan& plan);

/// W x H x D in mm with one decimal, parted by the letter x.
std::string SizeText(const Size3& size);
