#pragma once
// The panels drawn to scale on an A4 sheet: each board with its sizes, every hole placed
// from two edges of its panel, the joinery stated; and the boards as nested on their sheets.

#include "cli/box/BoxOptions.h"
#include "cli/box/CutList.h"
#include "core/BoxGeometry.h"

#include <memory>
#include <string>

class QGuiApplication;

/// Qt's GUI, which the drawings' fonts need though there is no screen, for as long as this
/// lives; nothing where an application runs already. Offscreen by the application's own
/// argument, so that the environment of the process stays as it was; a platform the user
/// names in QT_QPA_PLATFORM is Qt's to take.
class DrawingGui {
public:
    DrawingGui();
    ~DrawingGui();
    DrawingGui(const DrawingGui&) = delete;
    DrawingGui& operator=(const DrawingGui&) = delete;

private:
    std::unique_ptr<QGuiApplication> application;
};

/// The drawing as SVG, PDF or PNG (5 pixels per mm); false with a message.
bool DrawingBytes(const BoxPlan& plan, const std::string& title, BoxFormat format, std::string& bytes,
                  std::string& error);

/// The sheets with their boards, as SVG, PDF or PNG; false with a message.
bool LayoutBytes(const SheetPlan& sheets, const std::string& title, BoxFormat format, std::string& bytes,
                 std::string& error);
