#include "cli/box/CutList.h"

#include "core/NumberText.h"

#include <algorithm>
#include <map>

namespace {

std::string Mm(double value) { return FixedText(value, 0, 1); }
std::string Litres(double value) { return FixedText(value, 7, 2) + " l"; }

std::string Padded(std::string text, std::size_t width, bool right)
{
    // Widths count characters, not the bytes of a UTF-8 sign such as the diameter's.
    std::size_t shown = 0;
    for (const char c : text)
        shown += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (shown >= width)
        return text;
    const std::string pad(width - shown, ' ');
    return right ? pad + text : text + pad;
}

std::string EndsText(sim::VentEnds ends)
{
    switch (ends) {
    case sim::VentEnds::Zunda: return "0.91 sqrt(Sb), Zunda's own";
    case sim::VentEnds::BothFlanged: return "both ends flanged, 2 x 0.849 a";
    case sim::VentEnds::OneFlanged: return "one end flanged, one free, 0.849 a + 0.613 a";
    case sim::VentEnds::BothFree: return "both ends free, 2 x 0.613 a";
    }
    return "";
}

std::string VentText(const BoxDesign& design, const BoxPlan& plan)
{
    const VentInput& vent = plan.vent;
    const std::string panel = vent.onBack ? "back" : "front";
    std::string text = "Tuning " + FixedText(design.fb, 0, 2) + " Hz (" + design.tuningFrom + ")\n";
    if (vent.kind == VentKind::Tube) {
        text += "Vent: " + std::to_string(vent.count) + (vent.count == 1 ? " tube" : " tubes") + " of "
            + Mm(vent.diameter) + " mm inside (" + FixedText(design.Sb, 0, 2) + " cm2 each), "
            + Mm(vent.diameter + 2 * vent.tubeWall) + " mm outside, " + Mm(vent.length)
            + " mm long, flush with the " + panel + "\n";
    } else {
        text += "Vent: a slot " + Mm(vent.slotWidth) + " x " + Mm(vent.slotHeight) + " mm ("
            + FixedText(design.Sb, 0, 2) + " cm2), " + Mm(vent.length) + " mm long with the " + panel
            + ", in the bottom left corner under a shelf, beside a divider\n";
    }
    text += "Vent ends: " + std::string(sim::VentEndsName(design.ventEnds)) + " (" + EndsText(design.ventEnds)
        + "); first pipe resonance " + FixedText(design.ventResonance, 0, 0) + " Hz\n";
    return text;
}

std::string HolesText(const BoxPlan& plan)
{
    std::string text = "\nHoles (mm; centre from the panel's left and top edges, the box seen from the front)\n";
    text += "panel  hole        size           x       y\n";
    for (const PlacedPanel& panel : plan.panels)
        for (const PanelHole& hole : panel.holes) {
            const std::string size = hole.shape == HoleShape::Round ? "\u00d8 " + Mm(hole.width)
                                                                    : Mm(hole.width) + " x " + Mm(hole.height);
            text += Padded(panel.part, 7, false) + Padded(hole.name, 10, false) + Padded(size, 13, true)
                + Padded(Mm(hole.x), 8, true) + Padded(Mm(hole.y), 8, true) + "\n";
        }
    return text;
}

std::string SheetsText(const SheetPlan& plan)
{
    std::map<double, int> byThickness;
    for (const BoardSheet& sheet : plan.sheets)
        ++byThickness[sheet.thickness];
    std::string text = "\nSheets of " + Mm(plan.size[0]) + " x " + Mm(plan.size[1]) + " mm, kerf " + Mm(plan.kerf)
        + " mm: " + std::to_string(plan.sheets.size());
    std::string parts;
    for (const auto& [thickness, count] : byThickness)
        parts += (parts.empty() ? "" : ", ") + std::to_string(count) + " of " + Mm(thickness) + " mm";
    text += " (" + parts + ")\n";
    for (std::size_t i = 0; i < plan.sheets.size(); ++i) {
        text += "sheet " + std::to_string(i + 1) + " (" + Mm(plan.sheets[i].thickness) + " mm):";
        for (const NestedBoard& board : plan.sheets[i].boards)
            text += " " + board.part + (board.turned ? " turned" : "") + " at " + Mm(board.x) + "," + Mm(board.y) + ";";
        text.back() = '\n';
    }
    return text;
}

} // namespace

std::string JoineryText(Joinery joinery)
{
    return joinery == Joinery::FrontOver
        ? "front and back cover every edge; the sides sit between top and bottom"
        : "the sides cover every edge; top and bottom sit between them, front and back between all four";
}

const char* JoineryWord(Joinery joinery) { return joinery == Joinery::FrontOver ? "front" : "sides"; }

std::vector<std::string> PanelNames(const BoxPlan& plan)
{
    std::map<std::string, int> count, seen;
    for (const PlacedPanel& panel : plan.panels)
        ++count[panel.part];
    for (const PlacedPanel& panel : plan.ventPanels)
        ++count[panel.part];
    std::vector<std::string> names;
    const auto name = [&](const PlacedPanel& panel) {
        names.push_back(count[panel.part] > 1 ? panel.part + " " + std::to_string(++seen[panel.part]) : panel.part);
    };
    for (const PlacedPanel& panel : plan.panels)
        name(panel);
    for (const PlacedPanel& panel : plan.ventPanels)
        name(panel);
    return names;
}

std::string SizeText(const Size3& size)
{
    return Mm(size.width) + "x" + Mm(size.height) + "x" + Mm(size.depth);
}

std::string CutListText(const BoxDesign& design, const BoxPlan& plan, const std::optional<SheetPlan>& sheets)
{
    std::string text = std::string(design.kind == BoxKind::Vented ? "Vented" : "Closed") + " box";
    if (!design.driverName.empty())
        text += " for " + design.driverName;
    text += ", " + Mm(plan.wall) + " mm board";
    if (plan.frontWall != plan.wall)
        text += ", a front of " + Mm(plan.frontWall) + " mm";
    text += "\n";
    if (design.fc && design.Qtc)
        text += "Closed-box fc " + FixedText(*design.fc, 0, 2) + " Hz, Qtc " + FixedText(*design.Qtc, 0, 3) + "\n";
    text += "\n";
    text += "Net volume   " + Litres(plan.net) + "  (" + design.volumeFrom + ")\n";
    text += "Driver       " + Litres(plan.driver)
        + (design.extrasFrom.empty() ? "" : "  (from " + design.extrasFrom + ")") + "\n";
    if (plan.vent.kind != VentKind::None)
        text += "Vent         " + Litres(plan.vents) + "  (its parts inside the box)\n";
    text += "Bracing      " + Litres(plan.bracing) + "\n";
    text += "Gross volume " + Litres(plan.gross) + "  (inside the carcass)\n";
    text += "Inside  W x H x D  " + Mm(plan.inner.width) + " x " + Mm(plan.inner.height) + " x "
        + Mm(plan.inner.depth) + " mm\n";
    text += "Outside W x H x D  " + Mm(plan.outer.width) + " x " + Mm(plan.outer.height) + " x "
        + Mm(plan.outer.depth) + " mm\n";
    if (plan.vent.kind != VentKind::None)
        text += VentText(design, plan);
    text += "\nCut list (mm; a board's length is its longer side)\n";
    std::size_t partWidth = 4;
    for (const CutPart& part : plan.cutList)
        partWidth = std::max(partWidth, part.part.size());
    text += Padded("part", partWidth, false) + "  count  length   width  thickness\n";
    for (const CutPart& part : plan.cutList)
        text += Padded(part.part, partWidth, false) + Padded(std::to_string(part.count), 7, true)
            + Padded(Mm(part.length), 8, true) + Padded(Mm(part.width), 8, true)
            + Padded(Mm(part.thickness), 11, true) + "\n";
    text += "Joinery: " + JoineryText(plan.joinery) + ".\n";
    if (plan.vent.kind == VentKind::Tube)
        text += "A vent tube's width is its inner diameter, its thickness its wall.\n";
    bool holes = false;
    for (const PlacedPanel& panel : plan.panels)
        holes = holes || !panel.holes.empty();
    if (holes)
        text += HolesText(plan);
    if (sheets)
        text += SheetsText(*sheets);
    text += "\n";
    if (plan.driverHoles.empty())
        text += "No cut-out given (--cutout): the front is not checked for the driver.\n";
    if (holes)
        text += "Checks: everything fits, every hole " + Mm(plan.margin) + " mm clear of the walls and of each other.\n";
    return text;
}

std::string CutListCsv(const BoxPlan& plan)
{
    std::string csv = "# gross_l=" + FixedText(plan.gross, 0, 3) + " inner_mm=" + SizeText(plan.inner)
        + " outer_mm=" + SizeText(plan.outer) + " joinery=" + JoineryWord(plan.joinery) + "\n";
    csv += "part,count,length_mm,width_mm,thickness_mm,kind\n";
    for (const CutPart& part : plan.cutList)
        csv += part.part + "," + std::to_string(part.count) + "," + Mm(part.length) + "," + Mm(part.width)
            + "," + Mm(part.thickness) + "," + (part.kind == PartKind::Board ? "board" : "tube") + "\n";
    return csv;
}
