#pragma once
// Curves as text files for other programs: an impedance sweep (.zma) holds per line the
// frequency, |Z| in ohm and the phase; a response (.frd) the frequency, the level in dB
// and the phase. Every curve file Zunda reads or writes goes through here.
//
// Reading takes the files measuring programs and spreadsheets write:
// - comment lines starting with '*', '#' or ';', blank lines, a UTF-8 byte-order mark;
// - header lines of words before the first point ("Freq Z_abs Z_rad", "Frequency (kHz);
//   Impedance; Phase (deg)"), which may name the units;
// - columns separated by tabs, blanks, commas or semicolons;
// - a decimal comma, decided once for the whole file: where no point holds a decimal point
//   and the columns are separated by something else than commas; a file that mixes the two
//   is refused, never read one way on one line and another on the next;
// - LF, CR LF or CR line ends;
// - the phase in degrees or radians: as a header or a comment names it, else from the data
//   (an impedance phase that never leaves +-pi/2 while |Z| rises to 1.5 times its lowest
//   is radians: in degrees a resonance turns it by far more);
// - the frequency in Hz, or in kHz where the header says so;
// - two columns (magnitude only) or three (further columns are passed over).
// Anything else is refused with "line N: " and what is wrong there, the offending text
// shown with control characters and bytes outside ASCII escaped (\x1B), never raw.
//
// Writing gives "* " comment lines and one point a line, each number in its shortest
// exact form with a decimal point, whatever the locale; the reader reads it back exactly.

#include <string>
#include <string_view>
#include <vector>

namespace curves {

/// One line of a curve: frequency (Hz), magnitude (ohm or dB) and phase (degrees).
struct CurvePoint {
    double f = 0;
    double magnitude = 0;
    double phase = 0;
    int line = 0; ///< where the reader found it, for messages; 0 otherwise
};

enum class CurveKind {
    impedance, ///< .zma: |Z| above 0 ohm, the phase within +-90 degrees
    response,  ///< .frd: the level in dB, any phase
};

enum class PhaseUnit { none, degrees, radians };

/// A curve as read, with how its file was read.
struct Curve {
    std::vector<CurvePoint> points; ///< frequencies in Hz, rising; phases in degrees
    bool hasPhase = true;           ///< false for a file of two columns
    PhaseUnit phaseUnit = PhaseUnit::degrees; ///< as the file held it
    bool phaseUnitFromData = false; ///< no header or comment named the phase's unit
    bool kilohertz = false;         ///< the header gave the frequencies in kHz
    bool decimalComma = false;
};

/// Reads a curve file of at least two points. False, with an error that starts "line N: "
/// (or names the whole file) and an empty curve, for anything it cannot read for certain.
bool ReadCurve(std::string_view text, CurveKind kind, Curve& curve, std::string& error);

/// How the file was read, for telling the user: "phase in radians (from the data), decimal
/// comma", or "" for a plain file of Hz and degrees.
std::string ReadingNotes(const Curve& curve);

/// The text of a .zma or a .frd file: the comment lines (each gets its "* "; say there
/// what the columns hold and the drive), then one point a line.
std::string CurveFileText(const std::vector<CurvePoint>& points, const std::vector<std::string>& comments);

/// Text from a file made safe to show: printable ASCII as it is, every other byte as \xHH,
/// and at most 40 characters of it.
std::string Escaped(std::string_view text);

} // namespace curves
