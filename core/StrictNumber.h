#pragma once
// The one strict reader of numbers in text that came from elsewhere (a command line, a
// driver file, a companion file), and the one trim. Never the locale: a point is the
// decimal separator on every desktop.

#include <string_view>

/// The whole text as a finite number in C++'s form: an optional sign (a plus sign too),
/// digits with an optional point, an optional exponent. No blank, no hexadecimal, no inf or
/// nan; false as well for a value beyond the type's range. A float is rounded once, straight
/// from the text.
bool ReadNumber(std::string_view text, double& value);
bool ReadNumber(std::string_view text, float& value);
/// As ReadNumber, and also inf, -inf and nan in C++'s spellings: a value as a driver file
/// holds it, where a record's float may be any float and an export writes it back out.
bool ReadStoredNumber(std::string_view text, double& value);
bool ReadStoredNumber(std::string_view text, float& value);
/// The whole text as a whole number in the range of an int, an optional sign before it.
bool ReadNumber(std::string_view text, int& value);

/// The text without the blanks (space, tab, CR, LF, vertical tab, form feed) at either end;
/// a byte above 127 is never a blank, whatever the locale.
std::string_view TrimBlanks(std::string_view text);
