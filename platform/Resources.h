#pragma once
// Menus and icons by resource name, as the program's resources/ registers them.

#include <string>
#include <vector>

namespace platform {

struct MenuItem {
    std::string text;            ///< Windows-1250 bytes
    int command = 0;             ///< 0 for a popup
    std::vector<MenuItem> items; ///< the entries of a popup
    bool IsPopup() const { return command == 0; }
};

void RegisterMenu(const std::string& name, std::vector<MenuItem> bar);
/// The menu bar registered under name, or null.
const std::vector<MenuItem>* FindMenu(const std::string& name);

/// An icon as XPM text lines.
void RegisterIcon(const std::string& name, const char* const* xpm);
/// The XPM of an icon, or null.
const char* const* FindIcon(const std::string& name);

} // namespace platform
