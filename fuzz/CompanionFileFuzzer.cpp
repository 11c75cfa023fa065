// Any bytes as the companion file of extended driver values: the reader either fails with
// a message and gives no entry, or gives entries whose text reads back to the same entries
// and is written again byte for byte alike.

#include "core/DriverExtras.h"
#include "Require.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<DriverExtras> entries;
    std::string error;
    if (!ParseDriverExtras(std::string_view(reinterpret_cast<const char*>(data), size), entries, error)) {
        Require(entries.empty() && !error.empty());
        return 0;
    }
    const std::string text = DriverExtrasText(entries);
    std::vector<DriverExtras> back;
    Require(ParseDriverExtras(text, back, error));
    Require(back.size() == entries.size());
    Require(DriverExtrasText(back) == text);
    for (std::size_t i = 0; i < back.size(); ++i) {
        Require(back[i].name == entries[i].name);
        for (std::size_t k = 0; k < extraCount; ++k) {
            Require(back[i].values[k].has_value() == entries[i].values[k].has_value());
            if (back[i].values[k])
                Require(std::bit_cast<std::uint32_t>(*back[i].values[k]) == std::bit_cast<std::uint32_t>(*entries[i].values[k]));
        }
    }
    return 0;
}
