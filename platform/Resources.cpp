#include "platform/Resources.h"

#include <map>

namespace platform {

namespace {

std::map<std::string, std::vector<MenuItem>>& Menus()
{
    static std::map<std::string, std::vector<MenuItem>> menus;
    return menus;
}

std::map<std::string, const char* const*>& Icons()
{
    static std::map<std::string, const char* const*> icons;
    return icons;
}

} // namespace

void RegisterMenu(const std::string& name, std::vector<MenuItem> bar) { Menus()[name] = std::move(bar); }

const std::vector<MenuItem>* FindMenu(const std::string& name)
{
    auto found = Menus().find(name);
    return found == Menus().end() ? nullptr : &found->second;
}

void RegisterIcon(const std::string& name, const char* const* xpm) { Icons()[name] = xpm; }

const char* const* FindIcon(const std::string& name)
{
    auto found = Icons().find(name);
    return found == Icons().end() ? nullptr : found->second;
}

} // namespace platform
