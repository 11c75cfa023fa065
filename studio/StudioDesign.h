#pragma once
// One design of the studio: a driver, a label, a colour and the settings of its box, drive
// and filters, held as zunda-plot's --design keys and values so that a design reads the
// same in the window, in a project file and on zunda-plot's command line.

#include "cli/plot/EngineRequest.h"

#include <QColor>

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The most designs the window draws at once.
inline constexpr int maxDesigns = 8;

struct StudioDesign {
    std::string label;  ///< UTF-8; made from the box when empty
    std::string driver; ///< UTF-8, the database's name; empty until one is chosen
    QColor colour;
    /// zunda-plot's --design keys in the order given, label and driver aside; a key may
    /// come twice where zunda-plot takes it twice (highpass).
    std::vector<std::pair<std::string, std::string>> settings;

    /// The last value of the key, if given.
    std::optional<std::string> Setting(const std::string& key) const;
    /// Every value of the key, in order.
    std::vector<std::string> Settings(const std::string& key) const;

    bool operator==(const StudioDesign&) const = default;
};

/// A new design: a closed box of 20 l at 1 W, in the colour of its place.
StudioDesign NewDesign(int place);

/// The curve colour of the design at that place, as zunda-plot's pictures colour them.
QColor PlaceColour(int place);

/// The engine's design from the settings; false with the problem in words.
bool ToEngineDesign(const StudioDesign& design, EngineDesign& engine, std::string& problem);

/// Settings in the one order the editor and project files keep them, so that a design
/// reads back exactly as it was written: the keys of the editor's own fields in the
/// fields' order, then the others as they came.
void CanonicalOrder(std::vector<std::pair<std::string, std::string>>& settings);

/// True for a key that one of the editor's own fields sets.
bool IsFieldKey(const std::string& key);

/// The label the window and the picture show.
std::string ShownLabel(const StudioDesign& design);
