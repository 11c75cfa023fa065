#include "core/BoxGeometry.h"

#include "core/NumberText.h"
#include "core/sim/Vent.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double mm3PerLitre = 1e6;
// The volume of a box of maxOuter a side, in litres: no larger net volume makes a box.
constexpr double maxNet = maxOuter * maxOuter * maxOuter / mm3PerLitre;
const char* const axisNames[3] = {"width", "height", "depth"};

std::string Mm(double value) { return FixedText(value, 0, 1) + " mm"; }

bool Positive(double value) { return std::isfinite(value) && value > 0; }

double FrontWall(const BoxInput& input) { return input.frontWall.value_or(input.wall); }

// Both walls along an axis: the depth has the front, which may be thicker.
double Walls(const BoxInput& input, int axis)
{
    return axis == 2 ? input.wall + FrontWall(input) : 2 * input.wall;
}

// The proportions with the largest part 1, so that parts of any size solve alike.
std::array<double, 3> Ratio(const BoxInput& input)
{
    const double largest = std::max({input.ratio[0], input.ratio[1], input.ratio[2]});
    return {input.ratio[0] / largest, input.ratio[1] / largest, input.ratio[2] / largest};
}

// The inner extent along one axis for the scale s of the free axes.
double InnerAt(const BoxInput& input, const std::array<double, 3>& ratio, int axis, double s)
{
    if (input.outer[axis])
        return *input.outer[axis] - Walls(input, axis);
    return input.outerRatio ? s * ratio[axis] - Walls(input, axis) : s * ratio[axis];
}

double VolumeAt(const BoxInput& input, const std::array<double, 3>& ratio, double s)
{
    return InnerAt(input, ratio, 0, s) * InnerAt(input, ratio, 1, s) * InnerAt(input, ratio, 2, s);
}

std::optional<std::string> CheckVent(const VentInput& vent)
{
    if (vent.kind == VentKind::None)
        return std::nullopt;
    if (vent.count < 1)
        return "the number of vents must be at least 1";
    if (vent.kind == VentKind::Tube && (!Positive(vent.diameter) || !std::isfinite(vent.tubeWall)
                                        || vent.tubeWall < 0))
        return "a vent tube needs a positive diameter and a wall of zero or more mm";
    if (vent.kind == VentKind::Slot && (!Positive(vent.slotWidth) || !Positive(vent.slotHeight)))
        return "a slot vent needs a positive width and height";
    if (vent.kind == VentKind::Slot && vent.count != 1)
        return "a slot vent is one slot";
    if (!std::isfinite(vent.length) || vent.length <= 0)
        return "the vent length comes out as " + Mm(vent.length)
            + ": no vent of this area tunes the box so high; choose a smaller vent or a lower tuning";
    if (vent.length > maxOuter)
        return "the vent comes out " + Mm(vent.length) + " long, more than a box of at most "
            + Mm(maxOuter) + " holds; choose a smaller vent or a higher tuning";
    return std::nullopt;
}

std::optional<std::string> CheckInput(const BoxInput& input)
{
    if (!Positive(input.net) || input.net > maxNet)
        return "the net volume must be a positive number of litres, at most " + FixedText(maxNet, 0, 0)
            + " (a box of " + FixedText(maxOuter, 0, 0) + " mm a side)";
    if (!Positive(input.wall) || !Positive(FrontWall(input)))
        return "the wall thickness must be a positive number of mm";
    for (int axis = 0; axis < 3; ++axis) {
        if (!Positive(input.ratio[axis]))
            return "every part of the ratio must be a positive number";
        if (input.outer[axis] && !Positive(*input.outer[axis]))
            return std::string("the outer ") + axisNames[axis] + " must be a positive number of mm";
        if (input.outer[axis] && *input.outer[axis] <= Walls(input, axis))
            return std::string("an outer ") + axisNames[axis] + " of " + Mm(*input.outer[axis])
                + " leaves no room inside two walls of " + Mm(input.wall);
    }
    if (input.outer[0] && input.outer[1] && input.outer[2])
        return "give at most two outer sizes: the third follows from the volume";
    if (!std::isfinite(input.driverDisplacement) || input.driverDisplacement < 0)
        return "the driver's displacement must be zero or a positive number of litres";
    if (input.cutout && !Positive(*input.cutout))
        return "the driver's cut-out must be a positive number of mm";
    if (input.drivers < 1)
        return "the number of drivers must be at least 1";
    if (!std::isfinite(input.driverOffset[0]) || !std::isfinite(input.driverOffset[1])
        || input.driverOffset[1] < 0)
        return "the driver's offset must be finite, and not upwards";
    if (input.driverDepth && !Positive(*input.driverDepth))
        return "the driver's mounting depth"
            + (input.driverDepthFrom.empty() ? std::string() : " (" + input.driverDepthFrom + ")")
            + " must be a positive number of mm";
    if (!std::isfinite(input.margin) || input.margin < 0)
        return "the margin must be zero or a positive number of mm";
    if (!std::isfinite(input.bracing) || input.bracing < 0)
        return "the bracing must be zero or a positive number of litres";
    if (!std::isfinite(input.bracingShare) || input.bracingShare < 0 || input.bracingShare >= 1)
        return "the bracing share must be at least 0 % and less than 100 %";
    if (input.radiator && (!Positive(*input.radiator) || input.radiators < 1))
        return "a passive radiator needs a positive cut-out and a count of at least 1";
    if (input.rearNet) {
        if (!Positive(*input.rearNet) || *input.rearNet > maxNet)
            return "the rear chamber's net volume must be a positive number of litres, at most "
                + FixedText(maxNet, 0, 0);
        if (input.vent.kind != VentKind::None && input.vent.onBack)
            return "a bandpass box's front chamber vents through the front";
        if (input.rearVent.kind == VentKind::Slot)
            return "the rear chamber vents through round tubes";
        if (const std::optional<std::string> problem = CheckVent(input.rearVent))
            return "the rear chamber's vent: " + *problem;
    }
    return CheckVent(input.vent);
}

// The solved box within the bounds: every inner size at least minInner, every outer size
// at most maxOuter.
std::optional<std::string> CheckSizes(const BoxInput& input, const Size3& inner)
{
    const double sizes[3] = {inner.width, inner.height, inner.depth};
    for (int axis = 0; axis < 3; ++axis) {
        const double outer = sizes[axis] + Walls(input, axis);
        if (!(sizes[axis] >= minInner))
            return std::string("the inner ") + axisNames[axis] + " comes out " + Mm(sizes[axis])
                + ", less than the " + Mm(minInner) + " a box needs inside; an outer " + axisNames[axis]
                + " of at least " + Mm(std::ceil(minInner + Walls(input, axis)))
                + (input.outer[axis] ? "" : ", or other proportions");
        if (!(outer <= maxOuter))
            return std::string("the outer ") + axisNames[axis] + " comes out " + Mm(outer)
                + ", more than the " + Mm(maxOuter) + " of the largest box built here"
                + (input.outer[axis] ? "" : "; other proportions or a smaller volume");
    }
    return std::nullopt;
}

void PlacePanels(BoxPlan& plan)
{
    const double W = plan.outer.width, H = plan.outer.height, D = plan.outer.depth, t = plan.wall;
    const double f = plan.frontWall;
    if (plan.joinery == Joinery::FrontOver) {
        plan.panels = {{"front", {0, 0, 0}, {W, f, H}, 1, {}},
                       {"back", {0, D - t, 0}, {W, t, H}, 1, {}},
                       {"bottom", {0, f, 0}, {W, D - t - f, t}, 2, {}},
                       {"top", {0, f, H - t}, {W, D - t - f, t}, 2, {}},
                       {"side", {0, f, t}, {t, D - t - f, H - 2 * t}, 0, {}},
                       {"side", {W - t, f, t}, {t, D - t - f, H - 2 * t}, 0, {}}};
    } else {
        plan.panels = {{"front", {t, 0, t}, {W - 2 * t, f, H - 2 * t}, 1, {}},
                       {"back", {t, D - t, t}, {W - 2 * t, t, H - 2 * t}, 1, {}},
                       {"bottom", {t, 0, 0}, {W - 2 * t, D, t}, 2, {}},
                       {"top", {t, 0, H - t}, {W - 2 * t, D, t}, 2, {}},
                       {"side", {0, 0, 0}, {t, D, H}, 0, {}},
                       {"side", {W - t, 0, 0}, {t, D, H}, 0, {}}};
    }
}

// Equal parts of equal size become one row, in the order they first appear.
void AddCut(std::vector<CutPart>& list, const PlacedPanel& panel)
{
    const double a = panel.size[(panel.across + 1) % 3];
    const double b = panel.size[(panel.across + 2) % 3];
    const double length = std::max(a, b), width = std::min(a, b);
    const double thickness = panel.size[panel.across];
    for (CutPart& row : list)
        if (row.part == panel.part && row.length == length && row.width == width && row.thickness == thickness) {
            ++row.count;
            return;
        }
    list.push_back({panel.part, 1, length, width, thickness, PartKind::Board});
}

// Drivers in a column on the front, the first a margin below the inner face of the top,
// each the next a margin below the one above.
void PlaceDrivers(const BoxInput& input, BoxPlan& plan)
{
    if (!input.cutout)
        return;
    const double c = *input.cutout;
    for (int i = 0; i < input.drivers; ++i)
        plan.driverHoles.push_back({plan.outer.width / 2 + input.driverOffset[0],
                                    plan.wall + input.driverOffset[1] + input.margin + c / 2 + i * (c + input.margin),
                                    c});
}

// Radiators in a column on the centre line: on the front a margin below the drivers (or the
// top's inner face), on the back a margin below the top's inner face.
void PlaceRadiators(const BoxInput& input, BoxPlan& plan)
{
    if (!input.radiator)
        return;
    const double r = *input.radiator;
    double top = plan.wall;
    if (!input.radiatorOnBack && input.cutout)
        top += input.driverOffset[1] + input.drivers * (*input.cutout + input.margin);
    for (int i = 0; i < input.radiators; ++i)
        plan.radiatorHoles.push_back({plan.outer.width / 2, top + input.margin + r / 2 + i * (r + input.margin), r});
}

void PlaceVent(const BoxInput& input, BoxPlan& plan)
{
    const VentInput& vent = input.vent;
    const double t = plan.wall, W = plan.outer.width, H = plan.outer.height, D = plan.outer.depth;
    const double inside = plan.ventInside;
    if (vent.kind == VentKind::Tube) {
        // A row of tubes across the lower part of the panel, each a margin clear of the
        // bottom's inner face and of its neighbours.
        const double outer = vent.diameter + 2 * vent.tubeWall;
        const double pitch = outer + input.margin;
        for (int i = 0; i < vent.count; ++i)
            plan.tubeHoles.push_back({W / 2 + (i - (vent.count - 1) / 2.0) * pitch,
                                      H - t - input.margin - outer / 2, outer});
        plan.cutList.push_back({"vent tube", vent.count, vent.length, vent.diameter, vent.tubeWall, PartKind::Tube});
    } else if (vent.kind == VentKind::Slot) {
        plan.slotOpening = {t, H - t - vent.slotHeight, vent.slotWidth, vent.slotHeight};
        if (inside > 0) {
            const double y = vent.onBack ? D - t - inside : plan.frontWall;
            plan.ventPanels = {{"slot shelf", {t, y, t + vent.slotHeight}, {vent.slotWidth + t, inside, t}, 2, {}},
                               {"slot divider", {t + vent.slotWidth, y, t}, {t, inside, vent.slotHeight}, 0, {}}};
            for (const PlacedPanel& panel : plan.ventPanels)
                AddCut(plan.cutList, panel);
        }
    }
}

// The outer volume in litres of a vent's parts reaching inside mm behind its panel: tubes
// with their wall, a slot with its shelf and divider of board wall mm.
double VentVolume(const VentInput& vent, double inside, double wall)
{
    if (vent.kind == VentKind::Tube) {
        const double radius = vent.diameter / 2 + vent.tubeWall;
        return vent.count * std::numbers::pi * radius * radius * inside / mm3PerLitre;
    }
    if (vent.kind == VentKind::Slot)
        return (vent.slotWidth + wall) * (vent.slotHeight + wall) * inside / mm3PerLitre;
    return 0;
}

// A bandpass box: each chamber's gross volume from its own air and parts, then the inside
// that holds both with the divider's board between them. The board takes the inner face
// times the wall, and the face follows from the whole inside: a fixed point, reached in a
// few rounds because the board is a small part of the volume (its share, the wall over
// the depth, is below 1, so each round shrinks the error by it).
std::optional<Size3> SolveChambers(const BoxInput& input, BoxPlan& plan, std::string& error)
{
    plan.rearVent = input.rearVent;
    plan.rearVentInside = std::max(0.0, input.rearVent.length - input.wall);
    Chamber front{"front", input.net, 0, plan.vents, 0, 0, 0};
    Chamber rear{"rear", *input.rearNet, input.driverDisplacement,
                 VentVolume(input.rearVent, plan.rearVentInside, input.wall), 0, 0, 0};
    // Bracing in litres is shared by the chambers as their air is; a share of bracing is a
    // share of each chamber's gross volume.
    const double nets = front.net + rear.net;
    for (Chamber* chamber : {&front, &rear}) {
        const double fixed = chamber->net + chamber->driver + chamber->vents + input.bracing * chamber->net / nets;
        chamber->gross = fixed / (1 - input.bracingShare);
        chamber->bracing = chamber->gross - (chamber->net + chamber->driver + chamber->vents);
    }
    const double air = front.gross + rear.gross;
    double total = air;
    for (int i = 0; i < 200; ++i) {
        const std::optional<Size3> inner = SolveInner(input, total, error);
        if (!inner)
            return std::nullopt;
        const double next = air + inner->width * inner->height * input.wall / mm3PerLitre;
        const bool settled = std::abs(next - total) <= 1e-13 * next;
        total = next;
        if (settled)
            break;
    }
    const std::optional<Size3> inner = SolveInner(input, total, error);
    if (!inner)
        return std::nullopt;
    const double face = inner->width * inner->height;
    front.depth = front.gross * mm3PerLitre / face;
    rear.depth = inner->depth - input.wall - front.depth;
    plan.chambers = {front, rear};
    plan.gross = total;
    plan.divider = face * input.wall / mm3PerLitre;
    plan.net = front.net + rear.net;
    plan.driver = front.driver + rear.driver;
    plan.vents = front.vents + rear.vents;
    plan.bracing = front.bracing + rear.bracing;
    return inner;
}

// The divider between the chambers, parallel to the front, between the sides, top and
// bottom whatever the joinery.
void PlaceDivider(BoxPlan& plan)
{
    const double W = plan.outer.width, H = plan.outer.height, t = plan.wall;
    plan.panels.push_back(
        {"divider", {t, plan.frontWall + plan.chambers[0].depth, t}, {W - 2 * t, t, H - 2 * t}, 1, {}});
}

// The rear chamber's tubes through the back, in a row across its lower part as the
// front's are.
void PlaceRearVent(const BoxInput& input, BoxPlan& plan)
{
    const VentInput& vent = input.rearVent;
    if (!input.rearNet || vent.kind != VentKind::Tube)
        return;
    const double outer = vent.diameter + 2 * vent.tubeWall;
    const double pitch = outer + input.margin;
    for (int i = 0; i < vent.count; ++i)
        plan.rearTubeHoles.push_back({plan.outer.width / 2 + (i - (vent.count - 1) / 2.0) * pitch,
                                      plan.outer.height - plan.wall - input.margin - outer / 2, outer});
    plan.cutList.push_back({"rear vent tube", vent.count, vent.length, vent.diameter, vent.tubeWall, PartKind::Tube});
}

// The holes onto the panels they pierce, in each panel's own face coordinates.
void CutHoles(BoxPlan& plan)
{
    PlacedPanel* front = nullptr;
    PlacedPanel* back = nullptr;
    PlacedPanel* divider = nullptr;
    for (PlacedPanel& panel : plan.panels) {
        if (panel.part == "front")
            front = &panel;
        else if (panel.part == "back")
            back = &panel;
        else if (panel.part == "divider")
            divider = &panel;
    }
    const auto add = [&plan](PlacedPanel& panel, const std::string& name, HoleShape shape, double x, double y,
                             double width, double height) {
        const std::array<double, 2> origin = FaceOrigin(plan, panel);
        panel.holes.push_back({name, shape, x - origin[0], y - origin[1], width, height});
    };
    for (const FrontHole& hole : plan.driverHoles)
        add(divider ? *divider : *front, "driver", HoleShape::Round, hole.x, hole.y, hole.diameter, hole.diameter);
    PlacedPanel& ventPanel = plan.vent.onBack ? *back : *front;
    for (const FrontHole& hole : plan.tubeHoles)
        add(ventPanel, "vent tube", HoleShape::Round, hole.x, hole.y, hole.diameter, hole.diameter);
    if (plan.vent.kind == VentKind::Slot) {
        const auto& o = plan.slotOpening;
        add(ventPanel, "slot", HoleShape::Rectangle, o[0] + o[2] / 2, o[1] + o[3] / 2, o[2], o[3]);
    }
    for (const FrontHole& hole : plan.radiatorHoles)
        add(plan.radiatorOnBack ? *back : *front, "radiator", HoleShape::Round, hole.x, hole.y, hole.diameter,
            hole.diameter);
    for (const FrontHole& hole : plan.rearTubeHoles)
        add(*back, "vent tube", HoleShape::Round, hole.x, hole.y, hole.diameter, hole.diameter);
}

} // namespace

const PlacedPanel* FindPanel(const BoxPlan& plan, const std::string& part)
{
    for (const PlacedPanel& panel : plan.panels)
        if (panel.part == part)
            return &panel;
    return nullptr;
}

std::array<double, 2> FaceOrigin(const BoxPlan& plan, const PlacedPanel& panel)
{
    return {panel.origin[0], plan.outer.height - (panel.origin[2] + panel.size[2])};
}

double VentLength(int count, double Sb, double fb, double Vb)
{
    return 10.0 * sim::VentLength(sim::VentEnds::Zunda, count, Sb, fb, Vb);
}

std::optional<Size3> SolveInner(const BoxInput& input, double gross, std::string& error)
{
    const double target = gross * mm3PerLitre;
    const std::array<double, 3> ratio = Ratio(input);
    int freeAxes = 0;
    double lowest = 0; // below this scale a free inner extent is not positive
    for (int axis = 0; axis < 3; ++axis)
        if (!input.outer[axis]) {
            ++freeAxes;
            if (input.outerRatio)
                lowest = std::max(lowest, Walls(input, axis) / ratio[axis]);
        }
    if (freeAxes == 0) {
        error = "give at most two outer sizes: the third follows from the volume";
        return std::nullopt;
    }
    // The volume grows with the scale of the free axes, from zero at the lowest scale
    // without bound: bisection finds the one scale that holds the gross volume.
    double low = lowest;
    double high = std::max(1.0, 2 * lowest);
    while (VolumeAt(input, ratio, high) < target && std::isfinite(high))
        high *= 2;
    if (!std::isfinite(high)) {
        error = "no box of these proportions holds " + FixedText(gross, 0, 2) + " l";
        return std::nullopt;
    }
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double middle = (low + high) / 2;
        (VolumeAt(input, ratio, middle) < target ? low : high) = middle;
    }
    const double s = (low + high) / 2;
    return Size3{InnerAt(input, ratio, 0, s), InnerAt(input, ratio, 1, s), InnerAt(input, ratio, 2, s)};
}

std::optional<BoxPlan> PlanBox(const BoxInput& input, std::string& error)
{
    if (const std::optional<std::string> problem = CheckInput(input)) {
        error = *problem;
        return std::nullopt;
    }
    BoxPlan plan;
    plan.net = input.net;
    plan.wall = input.wall;
    plan.frontWall = FrontWall(input);
    plan.margin = input.margin;
    plan.joinery = input.joinery;
    plan.vent = input.vent;
    plan.driver = input.driverDisplacement;
    // The vent's parts behind its panel take room from the box air: a tube with its wall,
    // a slot with its shelf and divider. The air inside the vent is not box air either.
    const VentInput& vent = input.vent;
    plan.ventInside = std::max(0.0, vent.length - (vent.onBack ? input.wall : plan.frontWall));
    plan.vents = VentVolume(vent, plan.ventInside, input.wall);
    std::optional<Size3> inner;
    if (input.rearNet) {
        inner = SolveChambers(input, plan, error);
    } else {
        // A share of bracing is a share of the gross volume it stands in.
        const double fixed = plan.net + plan.driver + plan.vents + input.bracing;
        plan.gross = fixed / (1 - input.bracingShare);
        plan.bracing = plan.gross - (plan.net + plan.driver + plan.vents);
        inner = SolveInner(input, plan.gross, error);
    }
    if (!inner)
        return std::nullopt;
    if (const std::optional<std::string> problem = CheckSizes(input, *inner)) {
        error = *problem;
        return std::nullopt;
    }
    plan.inner = *inner;
    plan.outer = {inner->width + Walls(input, 0), inner->height + Walls(input, 1), inner->depth + Walls(input, 2)};
    PlacePanels(plan);
    if (input.rearNet)
        PlaceDivider(plan);
    for (const PlacedPanel& panel : plan.panels)
        AddCut(plan.cutList, panel);
    PlaceDrivers(input, plan);
    plan.radiatorOnBack = input.radiatorOnBack;
    PlaceRadiators(input, plan);
    PlaceVent(input, plan);
    PlaceRearVent(input, plan);
    CutHoles(plan);
    CheckFit(input, plan);
    return plan;
}
