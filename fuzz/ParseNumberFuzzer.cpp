// Whatever is typed into an entry field, ParseNumber must not crash, and whatever it accepts
// must show in seven characters and read back as the value shown. The first four bytes are
// also taken as a float's bits, so FormatNumber meets NaN, infinities and denormals too.

#include "core/NumberText.h"
#include "Require.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::size_t maxInputText = 64;
constexpr std::size_t maxShown = 7;

struct Format {
    int width;
    int decimals;
};

// The result fields of the enclosure window.
constexpr Format enclosureFormats[] = {{5, 1}, {5, 2}};

void RequireShortText(double value, int width, int decimals)
{
    Require(FormatNumber(value, width, decimals).size() <= maxShown);
}

void CheckShownLength(double value)
{
    for (Param param : allParams) {
        const ParamFormat& format = FormatOf(param);
        RequireShortText(value, format.width, format.decimals);
    }
    for (Format format : enclosureFormats)
        RequireShortText(value, format.width, format.decimals);
}

// A value a driver field accepts is shown in that field's format; reading the text back
// must succeed, land within half a unit of the last place shown, and show the same text.
void CheckRoundTrip(float value)
{
    for (Param param : allParams) {
        if (!InParamRange(param, value))
            continue;
        Require(std::isfinite(value));
        const ParamFormat& format = FormatOf(param);
        const std::string text = FormatNumber(value, format.width, format.decimals);
        Require(!text.empty() && text.back() != ' ');
        const ParsedNumber back = ParseNumber(text);
        Require(back.ok);
        const double halfUnit = 0.5 * std::pow(10.0, -format.decimals);
        const double error = std::fabs(double(back.value) - double(value));
        Require(error <= halfUnit + 1e-6 * std::fabs(double(value)));
        Require(FormatNumber(back.value, format.width, format.decimals) == text);
    }
}

// Leading blanks are skipped, a trailing blank is never accepted.
void CheckBlanks(std::string_view text, ParsedNumber parsed)
{
    const ParsedNumber padded = ParseNumber(" " + std::string(text));
    Require(padded.ok == parsed.ok);
    Require(!parsed.ok || padded.value == parsed.value);
    Require(!ParseNumber(std::string(text) + " ").ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data),
        size < maxInputText ? size : maxInputText);
    const ParsedNumber parsed = ParseNumber(text);
    CheckBlanks(text, parsed);
    if (parsed.ok) {
        Require(std::isfinite(parsed.value));
        CheckShownLength(parsed.value);
        CheckRoundTrip(parsed.value);
    }

    if (size >= sizeof(float)) {
        float bits;
        std::memcpy(&bits, data, sizeof bits);
        CheckShownLength(bits);
        CheckRoundTrip(bits);
    }
    return 0;
}
