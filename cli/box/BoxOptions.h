#pragma once
// The command line of zunda-box.

#include "core/BoxGeometry.h"
#include "core/sim/Vent.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

enum class BoxKind { Closed, Vented, Bandpass4, Bandpass6, PassiveRadiator };
enum class BoxFormat { Csv, Svg, Pdf, Png, Scad, Dxf };

struct BoxOutput {
    std::string path;
    BoxFormat format = BoxFormat::Csv;
};

/// What the box is to be, in the words of the command line. The carpentry goes straight
/// into input; the acoustic part (volume, tuning, vent) is designed from the rest.
struct BoxRequest {
    std::string db = "data.z20";
    std::optional<std::string> driver; ///< UTF-8
    BoxKind kind = BoxKind::Closed;
    std::optional<double> vb;           ///< l
    std::optional<double> vr;           ///< l, a bandpass box's rear chamber, net
    std::optional<double> vf;           ///< l, a bandpass box's front chamber, net
    std::optional<double> fr;           ///< Hz, tuning of a 6th-order bandpass box's rear chamber
    std::optional<double> rearSb;       ///< cm2, of each rear vent
    std::optional<double> rearVentDiameter; ///< cm
    int rearVents = 1;
    std::optional<double> prSd;         ///< cm2, a passive radiator's area
    std::optional<double> fb;           ///< Hz
    std::optional<double> sb;           ///< cm2, of each vent
    std::optional<double> ventDiameter; ///< cm, as zunda-plot takes it
    std::optional<std::array<double, 2>> slot; ///< mm, width and height
    int vents = 1;
    sim::VentEnds ventEnds = sim::VentEnds::Zunda;
    bool displacementGiven = false;
    double kerf = 0;                            ///< mm between parts on a sheet
    std::optional<std::array<double, 2>> sheet; ///< mm, the board sheets the panels are cut from
    std::optional<BoxOutput> layout;            ///< the drawing of the sheets
    BoxInput input; ///< wall, shape, driver, bracing and joinery; net and vent come later
    std::vector<BoxOutput> outputs;
};

enum class BoxParse { Run, Help, Version, UsageError };

/// Reads the arguments, the program name first; message holds the text to print for
/// help, version and usage errors.
BoxParse ParseBoxOptions(const std::vector<std::string>& arguments, BoxRequest& request, std::string& message);
