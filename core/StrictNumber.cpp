#include "core/StrictNumber.h"

#include <charconv>
#include <cmath>
#include <type_traits>

namespace {

// from_chars takes a minus sign only; a plus sign before the digits means the same number
// to every reader the texts come from (spreadsheets, other programs, users).
std::string_view WithoutPlus(std::string_view text)
{
    if (text.size() > 1 && text.front() == '+' && text[1] != '+' && text[1] != '-')
        text.remove_prefix(1);
    return text;
}

template <class T> bool ReadWhole(std::string_view text, T& value, bool finiteOnly = true)
{
    text = WithoutPlus(text);
    if (text.empty())
        return false;
    const char* end = text.data() + text.size();
    T read{};
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>)
        result = std::from_chars(text.data(), end, read, std::chars_format::general);
    else
        result = std::from_chars(text.data(), end, read);
    if (result.ec != std::errc() || result.ptr != end)
        return false;
    if constexpr (std::is_floating_point_v<T>)
        if (finiteOnly && !std::isfinite(read))
            return false;
    value = read;
    return true;
}

} // namespace

bool ReadNumber(std::string_view text, double& value) { return ReadWhole(text, value); }
bool ReadNumber(std::string_view text, float& value) { return ReadWhole(text, value); }
bool ReadNumber(std::string_view text, int& value) { return ReadWhole(text, value); }
bool ReadStoredNumber(std::string_view text, double& value) { return ReadWhole(text, value, false); }
bool ReadStoredNumber(std::string_view text, float& value) { return ReadWhole(text, value, false); }

std::string_view TrimBlanks(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}
