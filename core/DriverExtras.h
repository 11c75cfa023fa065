#pragma once
// The extended driver values that the 56-byte record has no room for, kept by driver name
// in a CSV file beside the database: a header line naming the columns, then one driver a
// line, its name as UTF-8 and each value in the shortest text that reads back to the same
// float. An empty cell is a value not known.
//
// Columns and units: name, Qes, Qms, Re (ohm), Le (mH), K (ohm s^n) and n of the lossy
// voice-coil inductance Z = K (j omega)^n (W. M. Leach, "Loudspeaker voice-coil inductance
// losses", JAES 50(6), 2002), Bl (T m), Mms (g), Cms (mm/N), cutout_mm (mm, the hole the
// driver needs), displacement_l (l, the volume of driver and magnet inside the box),
// coils (2 for a driver with dual voice coils, whose Re, Le, K and n are then each coil's,
// as is the record's Znom; the other values are the driver's with both coils at work) and
// depth_mm (mm, the driver's mounting depth from the outer face of the front it sits in).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Extra { Qes, Qms, Re, Le, K, n, Bl, Mms, Cms, cutout, displacement, coils, depth };

inline constexpr std::size_t extraCount = 13;
inline constexpr std::array<Extra, extraCount> allExtras = {Extra::Qes, Extra::Qms, Extra::Re,
    Extra::Le, Extra::K, Extra::n, Extra::Bl, Extra::Mms, Extra::Cms, Extra::cutout, Extra::displacement,
    Extra::coils, Extra::depth};

/// The column's name in the file's header, which is also the key of `zunda-db set`.
std::string_view ExtraKey(Extra extra);
/// The unit the column holds its values in ("" for a pure number).
std::string_view ExtraUnit(Extra extra);
/// The column a header word names, letter case of A-Z ignored.
std::optional<Extra> ExtraByKey(std::string_view word);

/// One driver's entry: its name and whatever of its extended values is known.
struct DriverExtras {
    std::string name; ///< UTF-8, as the file writes it
    std::array<std::optional<float>, extraCount> values;

    std::optional<float>& operator[](Extra extra) { return values[std::size_t(extra)]; }
    const std::optional<float>& operator[](Extra extra) const { return values[std::size_t(extra)]; }
    /// True when no value is known.
    bool Empty() const;
};

/// Reads the whole text of a companion file (a leading byte-order mark and CRLF line ends
/// allowed). The header may give the columns in any order and leave any out, but must name
/// the column name, and no column twice or one it does not know: a file edited by hand
/// would otherwise lose that column at the next write. False, with an error that starts
/// "line N: ", for anything else; entries then holds nothing.
bool ParseDriverExtras(std::string_view text, std::vector<DriverExtras>& entries, std::string& error);

/// The text of a companion file: the full header, then the entries in their order.
std::string DriverExtrasText(const std::vector<DriverExtras>& entries);
/// The header line without its line end.
std::string DriverExtrasHeader();

/// The companion file of a database: the database's own file name with "-extra.csv"
/// behind it, in the same directory, so that it sorts beside the database and says which
/// database it belongs to.
std::string DriverExtrasPath(std::string_view databasePath);
