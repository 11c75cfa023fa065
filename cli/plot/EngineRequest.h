#pragma once
// The designs a user describes on zunda-plot's command line for the graphs that the design
// engine draws: each a box of their own, a drive and filters, for the driver they name.

#include "core/sim/Design.h"

#include <optional>
#include <string>
#include <vector>

/// The graphs of the design engine; what each shows is its row in EngineGraphs.h.
enum class EngineGraph { Spl, Excursion, VentSpeed, MaxSpl, MaxPower, GroupDelay, Impedance };

struct EngineDesign {
    std::string label;                 ///< UTF-8; made from the box when not given
    std::optional<std::string> driver; ///< UTF-8; the command line's driver when not given
    sim::Design design;                ///< the driver's values are filled in once it is chosen
    std::optional<double> voltage;     ///< V RMS; the drive is V² / Znom once Znom is known
    std::vector<std::string> given;    ///< the settings said for this design, in order
    bool frontChamberGiven = false;    ///< --vf said: a bandpass box's volumes are the user's
    /// Temperature, pressure and humidity when any is given; design.air follows from them.
    std::optional<sim::AirConditions> conditions;
    bool electricalFull = false;       ///< the voice coil's impedance in the response (--electrical full)
    bool driveIntoRe = false;          ///< watts into Re rather than Znom (--drive-into re)
    bool freeAir = false;              ///< the driver alone, in no box (--box free-air)
};

struct EngineRequest {
    EngineGraph graph = EngineGraph::Spl;
    std::vector<EngineDesign> designs;
    double f1 = 10, f2 = 1000; ///< Hz
    int points = 200;
};

/// The settings a design takes, by the names of the command-line options without "--".
bool IsDesignSetting(const std::string& key);

/// Applies one setting to a design; false with the problem in words.
bool ApplyDesignSetting(const std::string& key, const std::string& value, EngineDesign& design,
                        std::string& problem);

/// Applies a --design text, "key=value,key=value", on top of design (a copy of the command
/// line's). A highpass there replaces the command line's filters rather than adding to them.
bool ApplyDesignText(const std::string& text, EngineDesign& design, std::string& problem);

/// Checks a design once all its settings are in; false with the problem in words.
bool CheckDesign(const EngineDesign& design, std::string& problem);

/// A driver in free air has an impedance and nothing else to draw: false, with the problem
/// in words, for a free-air design on any other graph.
bool CheckFreeAir(const EngineRequest& request, std::string& problem);

/// "F1:F2" in Hz, 0 < F1 < F2.
bool ParseRange(const std::string& text, double& f1, double& f2, std::string& problem);

/// The length in cm of each of the design's vents in the design's air.
double VentLengthInAir(const sim::Design& design);

/// A label for a design that has none: its box, tuning, losses, filters and drive.
std::string DefaultLabel(const EngineDesign& design);
