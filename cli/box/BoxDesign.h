#pragma once
// The acoustic half of a box to build: its net volume and, for a vented box, the tuning
// and the vent, from the command line and the driver, by the program's own box rules.

#include "cli/box/BoxOptions.h"
#include "core/SpeakerRecord.h"

#include <optional>
#include <string>

struct BoxDesign {
    BoxKind kind = BoxKind::Closed;
    std::string driverName;  ///< UTF-8, empty without a driver
    double Vb = 0;           ///< l, net
    std::optional<double> fc; ///< Hz, with a driver
    std::optional<double> Qtc;
    double fb = 0;           ///< Hz
    double Sb = 0;           ///< cm2, of each vent
    sim::VentEnds ventEnds = sim::VentEnds::Zunda;
    double ventResonance = 0; ///< Hz, the vent's first pipe resonance
    std::string volumeFrom;  ///< how Vb was found
    std::string tuningFrom;  ///< how fb was found
    std::string extrasFrom;  ///< the file the driver's cut-out or displacement came from
};

/// The design and the complete box input; false with a message when the request cannot be
/// designed (a driver unsuited to a vented box, values that are not positive).
bool DesignBox(const BoxRequest& request, const std::optional<SpeakerRecord>& driver,
               const std::string& driverName, BoxDesign& design, BoxInput& input, std::string& error);
