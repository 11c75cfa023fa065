#pragma once
// The columns zunda-db reads and writes: the name and the nine parameters under the names
// of the export's header, in the units the driver window shows.

#include "core/NumberText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// A column: the name, or one of the nine parameters.
struct Field {
    bool isName = true;
    Param param = Param::fs;
};

inline constexpr std::array<std::string_view, 9> paramHeaders = {
    "fs", "Qts", "Vas", "Pmax", "sensitivity", "Rdc", "Znom", "Sd", "Xmax"};
inline constexpr std::array<std::string_view, 9> paramUnits = {
    "Hz", "", "l", "W", "dB", "ohm", "ohm", "cm2", "mm"};

inline std::string_view HeaderOf(Param param) { return paramHeaders[std::size_t(param)]; }
inline std::string_view UnitOf(Param param) { return paramUnits[std::size_t(param)]; }

/// The column a header word names, letter case ignored; nullopt for any other word.
std::optional<Field> FieldByName(std::string_view word);

/// A stored 0 is a value nobody gave (no range of the driver window holds it); a -0 came
/// from a program that meant it.
bool IsMissing(float value);

/// Two words alike but for the letter case of A-Z.
bool SameWord(std::string_view a, std::string_view b);
/// Reads a cell of a driver file: a stored number (inf and nan included) with blanks around it.
bool ReadDouble(std::string_view text, double& value);
/// As ReadDouble, rounded once to the nearest float.
bool ReadFloat(std::string_view text, float& value);
/// A value read from text as number, in a unit scale times the record's, in the record's
/// unit: rounded once from the text where scale is 1.
float InRecordUnit(std::string_view text, double number, double scale);
