#pragma once
// Which child window class belongs to which menu command.

#include <cstdint>

namespace platform {
class Window;
}
class DesignWindow;

/// A new child window for the command, constructed with the frame as parent; null for any
/// command that opens no window.
DesignWindow* MakeChildWindow(std::int16_t command, platform::Window* frame);
