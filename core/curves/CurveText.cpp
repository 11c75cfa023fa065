#include "core/curves/CurveText.h"

#include "core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace curves {

namespace {

struct Line {
    std::string_view text;
    int number = 0;
};

// Lines ended by LF, CR LF or a lone CR.
std::vector<Line> Lines(std::string_view text)
{
    std::vector<Line> lines;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        lines.push_back({text.substr(start, end - start), ++number});
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Space(char c) { return c == ' ' || c == '\t'; }
bool ColumnBreak(char c) { return Space(c) || c == ';'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && Space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && Space(s.back()))
        s.remove_suffix(1);
    return s;
}

bool Comment(std::string_view trimmed)
{
    return trimmed.empty() || trimmed.front() == '*' || trimmed.front() == '#' || trimmed.front() == ';';
}

// A point starts with a number; a header starts with a word.
bool StartsNumber(std::string_view trimmed)
{
    if (trimmed.empty())
        return false;
    std::size_t i = 0;
    if (trimmed[i] == '+' || trimmed[i] == '-')
        ++i;
    if (i < trimmed.size() && trimmed[i] == '.')
        ++i;
    return i < trimmed.size() && Digit(trimmed[i]);
}

// A comma between two digits: a decimal comma, or a separator without a blank after it.
bool CommaBetweenDigits(std::string_view s)
{
    for (std::size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == ',' && Digit(s[i - 1]) && Digit(s[i + 1]))
            return true;
    return false;
}

std::vector<std::string_view> Split(std::string_view line, bool commaSeparates)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    const auto breaks = [commaSeparates](char c) { return ColumnBreak(c) || (commaSeparates && c == ','); };
    while (i < line.size()) {
        while (i < line.size() && breaks(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !breaks(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> Number(std::string_view word, bool decimalComma)
{
    std::string text(word);
    if (text.size() > 1 && text.front() == '+')
        text.erase(0, 1);
    if (decimalComma)
        std::replace(text.begin(), text.end(), ',', '.');
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string Lowered(std::string_view s)
{
    std::string out;
    for (const char c : s) {
        // "Frequency (kHz)" reads as "frequency(khz)".
        if (Space(c) && !out.empty() && out.back() == ' ')
            continue;
        out += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (Space(out[i]) && i + 1 < out.size() && (out[i + 1] == '(' || out[i + 1] == '['))
            continue;
        joined += out[i];
    }
    return joined;
}

struct Units {
    std::optional<PhaseUnit> phase;
    bool kilohertz = false;
};

// The units a header or comment line names: a frequency column "Freq(kHz)", "f [Hz]",
// and the phase "Phase(degrees)", "Z_rad", "phase in degrees".
void ReadUnits(std::string_view line, Units& units)
{
    const std::string lowered = Lowered(line);
    const bool namesPhase = lowered.find("phase") != std::string::npos;
    for (std::string_view word : Split(lowered, true)) {
        if (word.starts_with("f") && word.find("khz") != std::string_view::npos)
            units.kilohertz = true;
        const bool phaseWord = word.find("phase") != std::string_view::npos || word.starts_with("z_")
            || word.starts_with("arg") || word.starts_with("ph(") || word.starts_with("ph[")
            || word.find("(deg") != std::string_view::npos || word.find("[deg") != std::string_view::npos
            || word.find("(rad") != std::string_view::npos || word.find("[rad") != std::string_view::npos
            || (namesPhase && (word.find_first_of("([") == 0 || word.starts_with("rad") || word.starts_with("deg")));
        if (!phaseWord)
            continue;
        if (word.find("rad") != std::string_view::npos)
            units.phase = PhaseUnit::radians;
        else if (word.find("deg") != std::string_view::npos || word.find("\xC2\xB0") != std::string_view::npos)
            units.phase = PhaseUnit::degrees;
    }
}

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

bool ControlCharacter(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

} // namespace

std::string Escaped(std::string_view text)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (out.size() >= 40) {
            out += "...";
            break;
        }
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            out += c;
        else if (byte == '\\')
            out += "\\\\";
        else
            out += std::string("\\x") + hex[byte >> 4] + hex[byte & 15];
    }
    return out;
}

bool ReadCurve(std::string_view text, CurveKind kind, Curve& curve, std::string& error)
{
    curve = Curve{};
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::vector<Line> lines = Lines(text);

    // Pass one: which lines are points, what the header and comments name, and how the
    // file writes its numbers.
    Units units;
    std::vector<Line> data;
    bool anyDot = false;
    bool commaInColumn = false;
    for (const Line& line : lines) {
        for (const char c : line.text) {
            if (ControlCharacter(static_cast<unsigned char>(c))) {
                error = At(line.number) + "holds the control character " + Escaped(std::string_view(&c, 1))
                    + ", which no curve file has";
                return false;
            }
        }
        const std::string_view trimmed = Trimmed(line.text);
        if (Comment(trimmed)) {
            ReadUnits(trimmed, units);
            continue;
        }
        if (!StartsNumber(trimmed)) {
            if (!data.empty()) {
                const std::vector<std::string_view> words = Split(trimmed, false);
                error = At(line.number) + "\"" + Escaped(words.empty() ? trimmed : words.front()) + "\" is not a number";
                return false;
            }
            ReadUnits(trimmed, units);
            continue;
        }
        data.push_back({trimmed, line.number});
        anyDot = anyDot || trimmed.find('.') != std::string_view::npos;
        const std::vector<std::string_view> columns = Split(trimmed, false);
        if (columns.size() >= 2)
            for (const std::string_view column : columns)
                commaInColumn = commaInColumn || CommaBetweenDigits(column);
    }
    // A decimal comma only where no number has a decimal point and the columns are
    // separated by blanks, tabs or semicolons: then the commas cannot be separators.
    const bool decimalComma = !anyDot && commaInColumn;

    std::vector<CurvePoint> read;
    std::size_t columns = 0;
    int firstLine = 0;
    for (const Line& line : data) {
        if (!decimalComma && CommaBetweenDigits(line.text)
            && line.text.find_first_of("\t;") != std::string_view::npos) {
            error = At(line.number) + "\"" + Escaped(line.text)
                + "\" mixes commas with other separators where a decimal point is used: is the comma a decimal comma?";
            return false;
        }
        const std::vector<std::string_view> words = Split(line.text, !decimalComma);
        std::vector<double> numbers;
        for (const std::string_view word : words) {
            if (numbers.size() == 3)
                break;
            const std::optional<double> value = Number(word, decimalComma);
            if (!value) {
                error = At(line.number) + "\"" + Escaped(word) + "\" is not a number";
                return false;
            }
            numbers.push_back(*value);
        }
        if (columns == 0) {
            if (numbers.size() < 2) {
                error = At(line.number) + "1 column where the frequency and "
                    + (kind == CurveKind::impedance ? "|Z|" : "the level") + " are needed";
                return false;
            }
            columns = numbers.size();
            firstLine = line.number;
        } else if (numbers.size() < columns) {
            error = At(line.number) + std::to_string(numbers.size()) + (numbers.size() == 1 ? " column" : " columns")
                + " where line " + std::to_string(firstLine) + " has " + std::to_string(columns);
            return false;
        }
        CurvePoint p{numbers[0], numbers[1], columns >= 3 ? numbers[2] : 0, line.number};
        if (!std::isfinite(p.f) || !std::isfinite(p.magnitude) || !std::isfinite(p.phase)) {
            error = At(line.number) + "a value is not finite";
            return false;
        }
        if (units.kilohertz)
            p.f *= 1e3;
        if (p.f <= 0) {
            error = At(line.number) + "the frequency " + ShortestText(p.f) + " Hz is not above 0";
            return false;
        }
        if (!read.empty() && p.f <= read.back().f) {
            error = At(line.number) + "the frequency " + ShortestText(p.f) + " Hz does not rise above "
                + ShortestText(read.back().f) + " Hz of line " + std::to_string(read.back().line)
                + " (the sweep must be sorted)";
            return false;
        }
        if (kind == CurveKind::impedance && p.magnitude <= 0) {
            error = At(line.number) + "|Z| " + ShortestText(p.magnitude) + " ohm is not above 0";
            return false;
        }
        read.push_back(p);
    }
    if (read.size() < 2) {
        error = std::string("fewer than two points of frequency and ")
            + (kind == CurveKind::impedance ? "|Z|" : "level");
        return false;
    }

    curve.hasPhase = columns >= 3;
    curve.decimalComma = decimalComma;
    curve.kilohertz = units.kilohertz;
    if (!curve.hasPhase) {
        curve.phaseUnit = PhaseUnit::none;
    } else if (units.phase) {
        curve.phaseUnit = *units.phase;
    } else {
        curve.phaseUnitFromData = true;
        curve.phaseUnit = PhaseUnit::degrees;
        if (kind == CurveKind::impedance) {
            // In radians an impedance's phase never leaves +-pi/2; in degrees a resonance,
            // which lifts |Z| to half as much again or more, turns it by far more than that.
            double largest = 0, lowest = read[0].magnitude, highest = read[0].magnitude;
            for (const CurvePoint& p : read) {
                largest = std::max(largest, std::abs(p.phase));
                lowest = std::min(lowest, p.magnitude);
                highest = std::max(highest, p.magnitude);
            }
            if (largest <= std::numbers::pi / 2 && highest > 1.5 * lowest)
                curve.phaseUnit = PhaseUnit::radians;
        }
    }
    if (curve.phaseUnit == PhaseUnit::radians)
        for (CurvePoint& p : read)
            p.phase *= 180 / std::numbers::pi;
    if (kind == CurveKind::impedance && curve.hasPhase) {
        for (const CurvePoint& p : read) {
            if (std::abs(p.phase) > 90 + 1e-9) {
                error = At(p.line) + "the phase " + ShortestText(p.phase)
                    + " degrees lies outside +-90, which no passive driver has";
                return false;
            }
        }
    }
    curve.points = std::move(read);
    return true;
}

std::string ReadingNotes(const Curve& curve)
{
    std::vector<std::string> notes;
    if (!curve.hasPhase)
        notes.push_back("no phase column");
    else if (curve.phaseUnit == PhaseUnit::radians)
        notes.push_back(std::string("phase in radians") + (curve.phaseUnitFromData ? " (from the data)" : ""));
    if (curve.kilohertz)
        notes.push_back("frequencies in kHz");
    if (curve.decimalComma)
        notes.push_back("decimal comma");
    std::string text;
    for (const std::string& note : notes)
        text += (text.empty() ? "" : ", ") + note;
    return text;
}

std::string CurveFileText(const std::vector<CurvePoint>& points, const std::vector<std::string>& comments)
{
    std::string text;
    for (const std::string& comment : comments)
        text += "* " + comment + "\n";
    for (const CurvePoint& p : points)
        text += ShortestText(p.f) + " " + ShortestText(p.magnitude) + " " + ShortestText(p.phase) + "\n";
    return text;
}

} // namespace curves
