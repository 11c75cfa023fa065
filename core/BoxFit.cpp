// Whether a planned box can be built: every hole in its panel and clear of the others,
// every vent inside the box with room behind it, the driver inside the depth. Each misfit
// names the outer size that would make it fit.
#include "core/BoxGeometry.h"

#include "core/NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

// Sizes are compared to a micrometre, far below what a saw or a router keeps.
constexpr double tolerance = 1e-3;

// A length as a builder writes it: 250 mm, 27.5 mm.
std::string Mm(double value)
{
    std::string text = FixedText(value, 0, 1);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text + " mm";
}

const char* const axisNames[3] = {"width", "height", "depth"};

struct Checker {
    BoxPlan& plan;

    double Walls(int axis) const { return axis == 2 ? plan.wall + plan.frontWall : 2 * plan.wall; }
    double Inner(int axis) const
    {
        return axis == 0 ? plan.inner.width : axis == 1 ? plan.inner.height : plan.inner.depth;
    }

    /// True, with a misfit, where what needs an inner size of needed along axis does not get it.
    bool Need(int axis, double needed, const std::string& what, const std::string& otherwise = {})
    {
        if (needed <= Inner(axis) + tolerance)
            return false;
        Misfit misfit;
        misfit.reason = what + " an inner " + axisNames[axis] + " of at least " + Mm(needed) + ", not "
            + Mm(Inner(axis));
        misfit.axis = axis;
        // Whole millimetres, and never below what is needed.
        misfit.outerAtLeast = std::ceil(needed + Walls(axis) - tolerance);
        misfit.otherwise = otherwise;
        plan.misfits.push_back(misfit);
        return true;
    }
};

// What needs a chamber of a bandpass box at least needed mm deep: the chamber grows deeper
// with a larger volume of its own or with a smaller inner face, so no one outer size says it.
void NeedChamber(BoxPlan& plan, std::size_t chamber, double needed, const std::string& what,
                 const std::string& otherwise)
{
    const Chamber& c = plan.chambers[chamber];
    if (needed <= c.depth + tolerance)
        return;
    plan.misfits.push_back({what + " a " + c.name + " chamber at least " + Mm(needed) + " deep, not " + Mm(c.depth),
                            -1, 0, otherwise});
}

struct Shape {
    std::string name;
    bool round = true;
    double left = 0, top = 0, right = 0, bottom = 0; // front coordinates
};

// The clear distance between two shapes; negative where they overlap.
double Gap(const Shape& a, const Shape& b)
{
    if (a.round && b.round) {
        const double ax = (a.left + a.right) / 2, ay = (a.top + a.bottom) / 2;
        const double bx = (b.left + b.right) / 2, by = (b.top + b.bottom) / 2;
        return std::hypot(ax - bx, ay - by) - (a.right - a.left) / 2 - (b.right - b.left) / 2;
    }
    if (!a.round && b.round)
        return Gap(b, a);
    const double dx = std::max({b.left - a.right, a.left - b.right, 0.0});
    const double dy = std::max({b.top - a.bottom, a.top - b.bottom, 0.0});
    if (a.round) {
        // A circle against a rectangle: the distance from its centre to the rectangle.
        const double cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2, r = (a.right - a.left) / 2;
        const double ex = std::max({b.left - cx, cx - b.right, 0.0});
        const double ey = std::max({b.top - cy, cy - b.bottom, 0.0});
        return std::hypot(ex, ey) - r;
    }
    if (dx == 0 && dy == 0)
        return -1;
    return std::hypot(dx, dy);
}

// The shapes on one panel in front coordinates; a slot with its shelf over it and its
// divider beside it.
std::vector<Shape> Shapes(const BoxPlan& plan, const PlacedPanel& panel)
{
    std::vector<Shape> shapes;
    const std::array<double, 2> origin = FaceOrigin(plan, panel);
    for (const PanelHole& hole : panel.holes) {
        Shape shape{hole.name, hole.shape == HoleShape::Round, origin[0] + hole.x - hole.width / 2,
                    origin[1] + hole.y - hole.height / 2, origin[0] + hole.x + hole.width / 2,
                    origin[1] + hole.y + hole.height / 2};
        if (!shape.round) {
            shape.top -= plan.wall;
            shape.right += plan.wall;
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// What the specific rules did not explain: any hole closer to a wall or another hole than
// the margin.
void CheckPanel(Checker& check, const PlacedPanel& panel)
{
    const BoxPlan& plan = check.plan;
    const double t = plan.wall, m = plan.margin;
    const double inLeft = t, inTop = t, inRight = plan.outer.width - t, inBottom = plan.outer.height - t;
    const std::vector<Shape> shapes = Shapes(plan, panel);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        // A slot lies against the bottom and the left side: those sides keep no margin.
        const double keep = s.round ? m : 0;
        const double lacking = std::max({inLeft + keep - s.left, s.right - (inRight - (s.round ? m : 0)),
                                         inTop + (s.round ? m : 0) - s.top, s.bottom - (inBottom - keep)});
        if (lacking > tolerance) {
            const bool across = std::max(inLeft + keep - s.left, s.right - (inRight - (s.round ? m : 0)))
                >= std::max(inTop + (s.round ? m : 0) - s.top, s.bottom - (inBottom - keep));
            const int axis = across ? 0 : 1;
            check.Need(axis, check.Inner(axis) + lacking,
                       "the " + s.name + " in the " + panel.part + " is " + Mm(lacking)
                           + " short of the margin from the walls; it needs");
        }
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            const double gap = Gap(s, shapes[j]);
            if (gap < m - tolerance)
                check.Need(1, check.Inner(1) + (m - gap),
                           "the " + s.name + " and the " + shapes[j].name + " in the " + panel.part + " are "
                               + (gap < 0 ? std::string("overlapping") : Mm(gap) + " apart")
                               + ", less than the margin of " + Mm(m) + "; they need");
        }
    }
}

} // namespace

void CheckFit(const BoxInput& input, BoxPlan& plan)
{
    Checker check{plan};
    const VentInput& vent = input.vent;
    const double t = plan.wall, m = input.margin;
    const double tubeOuter = vent.diameter + 2 * vent.tubeWall;
    const bool tubes = vent.kind == VentKind::Tube, slot = vent.kind == VentKind::Slot;
    const bool ventOnFront = vent.kind != VentKind::None && !vent.onBack;
    // In a bandpass box the drivers sit in the divider, the front holds the vents alone.
    const bool divided = !plan.chambers.empty();
    const bool driversOnFront = input.cutout && !divided;
    const std::string tubesName = (vent.count == 1 ? std::string("a vent tube") : std::to_string(vent.count) + " vent tubes")
        + " of " + Mm(tubeOuter) + " outside";

    // Across the panels.
    if (input.cutout) {
        const double c = *input.cutout, dx = std::abs(input.driverOffset[0]);
        check.Need(0, c + 2 * m + 2 * dx,
                   "a " + Mm(c) + " cut-out" + (dx > 0 ? " " + Mm(dx) + " off the centre line" : std::string())
                       + " needs");
    }
    if (tubes)
        check.Need(0, vent.count * tubeOuter + (vent.count + 1) * m, "a row of " + tubesName + " needs");
    if (slot)
        check.Need(0, vent.slotWidth + t, "a slot of " + Mm(vent.slotWidth) + " and its divider need");

    // Up the panels: the drivers from the top, the vent from the bottom, one above the other.
    const double ventBand = tubes ? tubeOuter + m : slot ? vent.slotHeight + t : 0;
    if (input.cutout) {
        const double c = *input.cutout;
        const int n = input.drivers;
        const bool below = ventOnFront && !divided;
        const double needed = input.driverOffset[1] + n * c + (n + 1) * m + (below ? ventBand : 0);
        std::string what = n == 1 ? "a " + Mm(c) + " cut-out" : std::to_string(n) + " cut-outs of " + Mm(c) + " one above the other";
        if (input.driverOffset[1] > 0)
            what += " set " + Mm(input.driverOffset[1]) + " down";
        if (below)
            what += tubes ? " with " + tubesName + " below" : " with the slot and its shelf below";
        if (!check.Need(1, needed, what + (n == 1 ? " needs" : " need")) && input.radiator && !input.radiatorOnBack) {
            const double r = *input.radiator;
            const int k = input.radiators;
            check.Need(1, needed + k * (r + m),
                       what + " and " + (k == 1 ? "a " + Mm(r) + " radiator" : std::to_string(k) + " radiators of " + Mm(r))
                           + " below need");
        }
    }
    if (input.radiator) {
        const double r = *input.radiator;
        const int k = input.radiators;
        const std::string panel = input.radiatorOnBack ? "back" : "front";
        const std::string what = k == 1 ? "a " + Mm(r) + " radiator cut-out" : std::to_string(k) + " radiator cut-outs of " + Mm(r);
        check.Need(0, r + 2 * m, what + (k == 1 ? " needs" : " need"));
        if (input.radiatorOnBack || !input.cutout)
            check.Need(1, k * r + (k + 1) * m, what + (k == 1 ? " in the " + panel + " needs" : " one above the other in the " + panel + " need"));
    }
    if (vent.kind != VentKind::None && (vent.onBack || !driversOnFront))
        check.Need(1, tubes ? tubeOuter + 2 * m : vent.slotHeight + t,
                   tubes ? tubesName + (vent.count == 1 ? " needs" : " need") : "a slot of " + Mm(vent.slotHeight) + " high and its shelf need");

    // Into the box.
    if (vent.kind != VentKind::None) {
        const double panel = vent.onBack ? t : plan.frontWall;
        if (vent.length < panel - tolerance) {
            plan.misfits.push_back({"the vent comes out " + Mm(vent.length) + " long, shorter than the "
                                        + Mm(panel) + " panel it passes through",
                                    -1, 0, "a smaller vent area or a lower tuning makes it longer"});
        }
        // Air must leave the inner end freely: one vent diameter (a slot's gap, its smaller
        // side) clear of the opposite wall.
        const double free = tubes ? vent.diameter : std::min(vent.slotWidth, vent.slotHeight);
        if (divided)
            NeedChamber(plan, 0, plan.ventInside + free,
                        "the vent reaches " + Mm(plan.ventInside) + " into the front chamber and keeps "
                            + (tubes ? "one vent diameter, " : "the slot's gap, ") + Mm(free)
                            + ", free before the divider: it needs",
                        "a larger front chamber, a smaller vent area (which is shorter) or proportions with a "
                        "smaller front");
        else
            check.Need(2, plan.ventInside + free,
                       "the vent reaches " + Mm(plan.ventInside) + " into the box and keeps "
                           + (tubes ? "one vent diameter, " : "the slot's gap, ") + Mm(free)
                           + ", free before the opposite wall: it needs",
                       "or a smaller vent area, which is shorter");
    }
    if (divided) {
        const VentInput& rear = plan.rearVent;
        if (rear.kind == VentKind::Tube) {
            const double outer = rear.diameter + 2 * rear.tubeWall;
            const std::string named = (rear.count == 1 ? std::string("a rear vent tube") : std::to_string(rear.count) + " rear vent tubes")
                + " of " + Mm(outer) + " outside";
            check.Need(0, rear.count * outer + (rear.count + 1) * m, "a row of " + named + " needs");
            check.Need(1, outer + 2 * m, named + (rear.count == 1 ? " needs" : " need"));
            if (rear.length < t - tolerance)
                plan.misfits.push_back({"the rear vent comes out " + Mm(rear.length) + " long, shorter than the "
                                            + Mm(t) + " panel it passes through",
                                        -1, 0, "a smaller vent area or a lower tuning makes it longer"});
            NeedChamber(plan, 1, plan.rearVentInside + rear.diameter,
                        "the rear vent reaches " + Mm(plan.rearVentInside) + " into the rear chamber and keeps one "
                            "vent diameter, " + Mm(rear.diameter) + ", free before the divider: it needs",
                        "a larger rear chamber, a smaller vent area (which is shorter) or proportions with a "
                        "smaller front");
        }
        // The driver is mounted in the divider, its basket reaching into the rear chamber.
        if (input.driverDepth)
            NeedChamber(plan, 1, *input.driverDepth - t,
                        "a driver " + Mm(*input.driverDepth) + " deep"
                            + (input.driverDepthFrom.empty() ? "" : " (" + input.driverDepthFrom + ")")
                            + " in a divider of " + Mm(t) + " needs",
                        "a larger rear chamber or proportions with a smaller front");
    } else if (input.driverDepth)
        // A depth read from a file is named with it, so that a wrong value is found where it is kept.
        check.Need(2, *input.driverDepth - plan.frontWall,
                   "a driver " + Mm(*input.driverDepth) + " deep"
                       + (input.driverDepthFrom.empty() ? "" : " (" + input.driverDepthFrom + ")") + " behind a front of "
                       + Mm(plan.frontWall) + " needs");

    // The positions themselves, should a rule above have missed a case.
    if (plan.misfits.empty())
        for (const PlacedPanel& panel : plan.panels)
            CheckPanel(check, panel);
}
