#include "cli/db/WdrFormat.h"

#include "cli/db/Fields.h"
#include "cli/db/SourceDriver.h"
#include "core/StrictNumber.h"
#include "text/CodePage.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

struct Key {
    const char* key;
    Param param;
    double scale; ///< from SI to the record's unit
};

// Sensitivity is the level for 1 W at 1 m.
constexpr Key keys[] = {
    {"Fs", Param::fs, 1},      {"Qts", Param::Qts, 1},   {"Vas", Param::Vas, 1000},
    {"Pe", Param::Pmax, 1},    {"SPL", Param::sensitivity, 1}, {"Re", Param::Rdc, 1},
    {"Znom", Param::Znom, 1},  {"Sd", Param::Sd, 10000}, {"Xmax", Param::Xmax, 1000},
};

// The extended values, from SI to the companion file's units.
struct WdrExtra {
    const char* key;
    Extra extra;
    double scale;
};

constexpr WdrExtra extraKeys[] = {
    {"Qes", Extra::Qes, 1}, {"Qms", Extra::Qms, 1},    {"Re", Extra::Re, 1},      {"Le", Extra::Le, 1000},
    {"Bl", Extra::Bl, 1},   {"Mms", Extra::Mms, 1000}, {"Cms", Extra::Cms, 1000},
};

// The shortest text of value / scale that an import, multiplying by scale, turns back
// into the same float.
std::string ShortestScaled(float value, double scale)
{
    if (scale == 1 || !std::isfinite(value))
        return ShortestText(value);
    const double si = double(value) / scale;
    for (int digits = 1; digits < 17; ++digits) {
        char buffer[40];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, si, std::chars_format::general, digits);
        const std::string text(buffer, result.ptr);
        double back = 0;
        if (ReadDouble(text, back) && float(back * scale) == value)
            return text;
    }
    return ShortestText(si);
}

} // namespace

bool ReadWdr(std::string_view text, const std::string& file, std::vector<SourceDriver>& out,
             std::string& error)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    SourceDriver driver;
    driver.where = file;
    bool inDriver = true; // keys before any section line count as the driver's
    int line = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view content = text.substr(start, end - start);
        start = end + 1;
        ++line;
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        const std::string_view trimmed = TrimBlanks(content);
        if (trimmed.empty() || trimmed.front() == ';')
            continue;
        if (trimmed.front() == '[') {
            inDriver = SameWord(trimmed, "[Driver]");
            continue;
        }
        const std::size_t equals = content.find('=');
        if (equals == std::string_view::npos) {
            error = file + ":" + std::to_string(line) + ": neither a section nor key=value";
            return false;
        }
        if (!inDriver)
            continue;
        const std::string_view rawKey = content.substr(0, equals);
        const std::string_view key = TrimBlanks(rawKey);
        // "Key=Value" keeps every space of the value, so that names with leading, trailing
        // or double spaces come back as written; "Key = Value" is spaced for reading.
        std::string_view value = content.substr(equals + 1);
        if (!rawKey.empty() && TrimBlanks(rawKey.substr(rawKey.size() - 1)).empty())
            value = TrimBlanks(value);
        if (SameWord(key, "Brand")) {
            driver.vendor = std::string(value);
            continue;
        }
        if (SameWord(key, "Model")) {
            driver.model = std::string(value);
            continue;
        }
        const bool isQes = SameWord(key, "Qes");
        const bool isQms = SameWord(key, "Qms");
        const Key* known = nullptr;
        for (const Key& k : keys)
            if (SameWord(key, k.key))
                known = &k;
        const WdrExtra* extra = nullptr;
        for (const WdrExtra& k : extraKeys)
            if (SameWord(key, k.key))
                extra = &k;
        if (!known && !isQes && !isQms && !extra)
            continue;
        if (TrimBlanks(value).empty())
            continue;
        // WinISD on a desktop with a decimal comma writes its numbers with that comma; it
        // writes no thousands separator, so a lone comma is the decimal one.
        std::string pointed(value);
        if (pointed.find('.') == std::string::npos && std::count(pointed.begin(), pointed.end(), ',') == 1)
            std::replace(pointed.begin(), pointed.end(), ',', '.');
        double number = 0;
        if (!ReadDouble(pointed, number)) {
            error = file + ":" + std::to_string(line) + ": " + std::string(key) + "=" + std::string(TrimBlanks(value))
                + " is not a number";
            return false;
        }
        // WinISD saves every key and writes 0 for a value nobody entered: that is a value
        // the file does not give. A -0 can only come from a program that meant it.
        if (number == 0 && !std::signbit(number))
            continue;
        if (extra)
            driver.extras[std::size_t(extra->extra)] = InRecordUnit(pointed, number, extra->scale);
        if (isQes)
            driver.Qes = number;
        else if (isQms)
            driver.Qms = number;
        else if (known)
            driver.values[std::size_t(known->param)] = InRecordUnit(pointed, number, known->scale);
    }
    out.push_back(std::move(driver));
    return true;
}

std::string WdrText(const SpeakerRecord& record)
{
    // The name goes back as brand and model split at its first space, which an import
    // joins again with one space; a name without such a space is all model.
    const std::string name = codepage::AnsiToUtf8(record.Name());
    const std::size_t space = name.find(' ');
    const bool split = space != std::string::npos && space > 0 && space + 1 < name.size();
    std::string text = "[Driver]\r\n";
    text += "Brand=" + (split ? name.substr(0, space) : std::string()) + "\r\n";
    text += "Model=" + (split ? name.substr(space + 1) : name) + "\r\n";
    for (const Key& key : keys)
        text += std::string(key.key) + "=" + ShortestScaled(ParamField(record, key.param), key.scale) + "\r\n";
    return text;
}
