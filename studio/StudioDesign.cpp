#include "studio/StudioDesign.h"

#include <algorithm>
#include <iterator>

namespace {

// The order of zunda-plot's pictures: Zunda's own curve colours first, then others that
// read on black.
const QColor placeColours[maxDesigns] = {{255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                                         {0, 255, 255},   {255, 0, 255},   {255, 255, 255},
                                         {255, 160, 0},   {128, 160, 255}};

// The keys of the editor's fields, in the fields' order.
const char* const keyOrder[] = {"box",   "vb",      "fb",         "sb",       "vent-diameter", "vents",
                                "ql",    "qa",      "vent-limit", "power",    "voltage",       "drive-into",
                                "space", "electrical", "highpass", "lt"};

int Rank(const std::string& key)
{
    const auto at = std::find_if(std::begin(keyOrder), std::end(keyOrder), [&](const char* k) { return key == k; });
    return int(at - std::begin(keyOrder));
}

} // namespace

void CanonicalOrder(std::vector<std::pair<std::string, std::string>>& settings)
{
    std::stable_sort(settings.begin(), settings.end(),
                     [](const auto& a, const auto& b) { return Rank(a.first) < Rank(b.first); });
}

bool IsFieldKey(const std::string& key)
{
    return Rank(key) < int(std::size(keyOrder));
}

std::optional<std::string> StudioDesign::Setting(const std::string& key) const
{
    std::optional<std::string> value;
    for (const auto& [k, v] : settings)
        if (k == key)
            value = v;
    return value;
}

std::vector<std::string> StudioDesign::Settings(const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& [k, v] : settings)
        if (k == key)
            values.push_back(v);
    return values;
}

StudioDesign NewDesign(int place)
{
    StudioDesign design;
    design.colour = PlaceColour(place);
    design.settings = {{"box", "closed"}, {"vb", "20"}, {"power", "1"}};
    return design;
}

QColor PlaceColour(int place)
{
    return placeColours[((place % maxDesigns) + maxDesigns) % maxDesigns];
}

bool ToEngineDesign(const StudioDesign& design, EngineDesign& engine, std::string& problem)
{
    engine = {};
    for (const auto& [key, value] : design.settings) {
        if (key == "label" || key == "driver" || !IsDesignSetting(key)) {
            problem = "unknown setting '" + key + "'";
            return false;
        }
        if (!ApplyDesignSetting(key, value, engine, problem))
            return false;
    }
    engine.label = design.label;
    if (!design.driver.empty())
        engine.driver = design.driver;
    return CheckDesign(engine, problem);
}

std::string ShownLabel(const StudioDesign& design)
{
    if (!design.label.empty())
        return design.label;
    EngineDesign engine;
    std::string problem;
    ToEngineDesign(design, engine, problem);
    return DefaultLabel(engine);
}
