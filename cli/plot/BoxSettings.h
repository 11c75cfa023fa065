#pragma once
// The settings of the boxes beyond closed and vented (passive radiator, 4th- and 6th-order
// bandpass) and of several drivers in one box, as zunda-plot's options and --design keys.

#include "core/sim/Design.h"

#include <string>
#include <vector>

/// What of a design these settings read and write: the design, the settings said for it
/// and whether its front chamber's volume is among them.
struct BoxSettingsOf {
    sim::Design& design;
    std::vector<std::string>& given;
    bool& frontChamberGiven;
};
struct ConstBoxSettingsOf {
    const sim::Design& design;
    const std::vector<std::string>& given;
    bool frontChamberGiven;
};

/// The kind of box of that name ("closed", "vented", "passive-radiator", "bandpass4",
/// "bandpass6").
bool ParseBoxKind(const std::string& name, sim::BoxKind& kind);
const char* BoxKindName(sim::BoxKind kind);

/// The settings this file applies, by option name without "--".
bool IsBoxTypeSetting(const std::string& key);

/// Applies one of them; false with the problem in words.
bool ApplyBoxTypeSetting(const std::string& key, const std::string& value, BoxSettingsOf design,
                         std::string& problem);

/// What a design's settings say of its kind of box: each setting said must belong to it,
/// and it must have what it needs; false with the problem in words.
bool CheckBoxKind(ConstBoxSettingsOf design, std::string& problem);

/// True where a 4th-order bandpass box is left to its starting design: none of its
/// chambers' values given.
bool WantsStartingDesign(ConstBoxSettingsOf design);

/// The part of a default label that names the box, for the new kinds, and the drivers.
std::string BoxTypeLabel(ConstBoxSettingsOf design);
std::string DriversLabel(const sim::DriverArray& drivers);
