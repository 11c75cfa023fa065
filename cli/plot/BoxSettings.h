#pragma once
// The settings of the boxes beyond closed and vented (passive radiator, 4th- and 6th-order
// bandpass) and of several drivers in one box, as zunda-plot's options and --design keys.

#include "cli/plot/EngineRequest.h"

#include <string>

/// The kind of box of that name ("closed", "vented", "passive-radiator", "bandpass4",
/// "bandpass6").
bool ParseBoxKind(const std::string& name, sim::BoxKind& kind);
const char* BoxKindName(sim::BoxKind kind);

/// The settings this file applies, by option name without "--".
bool IsBoxTypeSetting(const std::string& key);

/// Applies one of them; false with the problem in words.
bool ApplyBoxTypeSetting(const std::string& key, const std::string& value, EngineDesign& design,
                         std::string& problem);

/// What a design's settings say of its kind of box: each setting said must belong to it,
/// and it must have what it needs; false with the problem in words.
bool CheckBoxKind(const EngineDesign& design, std::string& problem);

/// True where a 4th-order bandpass box is left to its starting design: none of its
/// chambers' values given.
bool WantsStartingDesign(const EngineDesign& design);

/// The part of a default label that names the box, for the new kinds, and the drivers.
std::string BoxTypeLabel(const EngineDesign& design);
std::string DriversLabel(const sim::DriverArray& drivers);
