#pragma once
// Whether a driver's datasheet contradicts itself, allowing for how it was printed.
//
// Every relation of core/sim/SmallSignal.h that all of a driver's known values take part
// in is tried. A datasheet prints each value rounded to its last digit, so a value stands
// for every number within half a unit of that digit (35.2 Hz for 35.15 to 35.25 Hz); the
// stated side and the side derived from the other values are each such a range (the
// derived one through the corners of its inputs' ranges: every relation is monotonic in
// each value). A relation holds when the two ranges meet, and contradicts when the gap
// between them exceeds the tolerance; a sensitivity is compared in dB, the tolerance then
// taken as a sound pressure (1 % is 0.086 dB).
//
// The printed digits of a value are those of the shortest text of its float, the form in
// which the database holds it.

#include <optional>
#include <string_view>
#include <vector>

namespace check {

/// What is known of one driver; a value not known, or not above zero, takes part in no relation.
struct DriverValues {
    std::optional<double> fs, Qts, Vas, sensitivity, Sd, Re, Qes, Qms, Bl, Mms, Cms;
};

/// One relation: the value a datasheet states against the one its other values give.
struct Relation {
    std::string_view quantity; ///< "fs", "Qts", "Vas", "Qes" or "sensitivity"
    std::string_view unit;     ///< of both sides
    std::string_view formula;  ///< how the derived side is made, in plain text
    double stated = 0;         ///< as printed
    double derived = 0;        ///< from the printed values
    double statedLow = 0, statedHigh = 0;   ///< what the printed value stands for
    double derivedLow = 0, derivedHigh = 0; ///< what the other printed values allow
};

/// Half a unit of the last printed digit of a value: 0.005 for 0.35, 0.5 for 88.
double HalfUnit(double value);

/// Every relation whose values are all known, in the order Qts, fs, Vas, Qes, sensitivity.
std::vector<Relation> DriverRelations(const DriverValues& driver);

/// By how much the stated range misses the derived one: 0 where they meet, else the gap
/// relative to the derived side's nearer end (a fraction, positive where the stated value
/// is too high), and for the sensitivity the gap in dB.
double Miss(const Relation& relation);

/// True when the relation misses by more than the tolerance (a fraction, 0.01 for 1 %).
bool Contradicts(const Relation& relation, double tolerance);

/// The tolerance of a sensitivity in dB: 20 log10(1 + tolerance).
double ToleranceInDecibels(double tolerance);

} // namespace check
