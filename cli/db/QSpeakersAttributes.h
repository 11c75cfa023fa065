#pragma once
// Which attributes of a QSpeakers <speaker> element hold which driver value, in which unit.
// QSpeakers keeps sd in square metres, vas in litres, xmax in millimetres, and 0 where a
// value is not known.

#include "cli/db/Fields.h"
#include "core/DriverExtras.h"

namespace qspeakers {

struct Attribute {
    const char* name;
    Param param;
    double scale; ///< from the source's unit to the record's
};

inline constexpr Attribute attributes[] = {
    {"fs", Param::fs, 1},     {"qts", Param::Qts, 1},  {"vas", Param::Vas, 1},
    {"pe", Param::Pmax, 1},   {"spl", Param::sensitivity, 1}, {"re", Param::Rdc, 1},
    {"z", Param::Znom, 1},    {"sd", Param::Sd, 10000}, {"xmax", Param::Xmax, 1},
};

// The extended values: le in mH and mms in g; bl and cms carry their unit in the
// attribute's text ("23.39 N/A", "0.096 mm/N") in the files QSpeakers ships. Its dia is
// the driver's nominal diameter, not the hole it needs, so it fills no cut-out.
struct ExtraAttribute {
    const char* name;
    Extra extra;
    const char* unit; ///< the unit text that may follow the number
};

inline constexpr ExtraAttribute extraAttributes[] = {
    {"qes", Extra::Qes, ""}, {"qms", Extra::Qms, ""}, {"re", Extra::Re, ""},      {"le", Extra::Le, ""},
    {"bl", Extra::Bl, "N/A"}, {"mms", Extra::Mms, "g"}, {"cms", Extra::Cms, "mm/N"},
};

} // namespace qspeakers
