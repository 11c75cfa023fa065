#include "cli/db/Fields.h"

#include "core/StrictNumber.h"

#include <cmath>

bool IsMissing(float value) { return value == 0 && !std::signbit(value); }

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

std::optional<Field> FieldByName(std::string_view word)
{
    if (SameWord(word, "name"))
        return Field{};
    for (Param param : allParams) {
        if (SameWord(word, HeaderOf(param)))
            return Field{false, param};
    }
    return std::nullopt;
}

bool ReadDouble(std::string_view text, double& value) { return ReadStoredNumber(TrimBlanks(text), value); }
bool ReadFloat(std::string_view text, float& value) { return ReadStoredNumber(TrimBlanks(text), value); }

float InRecordUnit(std::string_view text, double number, double scale)
{
    // A value in the record's own unit is rounded once, straight from its text.
    float rounded = 0;
    if (scale == 1 && ReadFloat(text, rounded))
        return rounded;
    return float(number * scale);
}
