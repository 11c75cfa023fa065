#include "cli/box/ScadModel.h"

#include "core/NumberText.h"

#include <array>

namespace {

std::string N(double value) { return ShortestText(value); }

std::string Vector(const std::array<double, 3>& v)
{
    return "[" + N(v[0]) + ", " + N(v[1]) + ", " + N(v[2]) + "]";
}

std::string Board(const PlacedPanel& panel, const char* indent)
{
    return std::string(indent) + "translate(" + Vector(panel.origin) + ") cube(" + Vector(panel.size)
        + "); // " + panel.part + "\n";
}

// A cylinder along y from the front face at y0, its centre at front coordinates (x, y).
std::string AlongDepth(const BoxPlan& plan, double x, double y, double y0, double length,
                       double diameter)
{
    return "translate([" + N(x) + ", " + N(y0) + ", " + N(plan.outer.height - y)
        + "]) rotate([-90, 0, 0]) cylinder(d = " + N(diameter) + ", h = " + N(length) + ");";
}

} // namespace

std::string ScadModel(const BoxPlan& plan, const std::string& title)
{
    std::string scad = "// " + title + "\n";
    scad += "// zunda-box: mm; x across, y from the front backwards, z up. The cavity inside the\n"
            "// carcass holds " + FixedText(plan.gross, 0, 3) + " l.\n";
    scad += "holes = true; // false: the closed carcass alone (openscad -D holes=false)\n";
    scad += "$fn = 96;\n\n";
    scad += "module carcass() {\n";
    for (const PlacedPanel& panel : plan.panels)
        scad += Board(panel, "    ");
    scad += "}\n\n";

    // Every opening runs through its panel with a millimetre to spare on either side.
    scad += "module openings() {\n";
    for (const PlacedPanel& panel : plan.panels) {
        const std::array<double, 2> face = FaceOrigin(plan, panel);
        const double y0 = panel.origin[1] - 1, through = panel.size[1] + 2;
        for (const PanelHole& hole : panel.holes) {
            const double x = face[0] + hole.x, y = face[1] + hole.y;
            if (hole.shape == HoleShape::Round)
                scad += "    " + AlongDepth(plan, x, y, y0, through, hole.width) + " // " + hole.name + "\n";
            else
                scad += "    translate([" + N(x - hole.width / 2) + ", " + N(y0) + ", "
                    + N(plan.outer.height - y - hole.height / 2) + "]) cube([" + N(hole.width) + ", " + N(through)
                    + ", " + N(hole.height) + "]); // " + hole.name + "\n";
        }
    }
    scad += "}\n\n";

    // A tube starts at the outer face of its panel and reaches into the box.
    const double y0 = plan.vent.onBack ? plan.outer.depth - plan.vent.length : 0;
    scad += "module vent() {\n";
    for (const FrontHole& hole : plan.tubeHoles) {
        scad += "    difference() {\n";
        scad += "        " + AlongDepth(plan, hole.x, hole.y, y0, plan.vent.length, hole.diameter) + "\n";
        scad += "        " + AlongDepth(plan, hole.x, hole.y, y0 - 1, plan.vent.length + 2, plan.vent.diameter) + "\n";
        scad += "    }\n";
    }
    for (const PlacedPanel& panel : plan.ventPanels)
        scad += Board(panel, "    ");
    scad += "}\n\n";

    scad += "if (holes) {\n"
            "    difference() { carcass(); openings(); }\n"
            "    vent();\n"
            "} else {\n"
            "    carcass();\n"
            "}\n";
    return scad;
}
