#pragma once
// The panels drawn to scale on an A4 sheet: each board with its sizes, every hole placed
// from two edges of its panel, the joinery stated; and the boards as nested on their sheets.

#include "cli/box/BoxOptions.h"
#include "cli/box/CutList.h"
#include "core/BoxGeometry.h"

#include <QByteArray>

#include <string>

/// The drawing as SVG, PDF or PNG (5 pixels per mm); false with a message.
bool DrawingBytes(const BoxPlan& plan, const std::string& title, BoxFormat format, QByteArray& bytes,
                  std::string& error);

/// The sheets with their boards, as SVG, PDF or PNG; false with a message.
bool LayoutBytes(const SheetPlan& sheets, const std::string& title, BoxFormat format, QByteArray& bytes,
                 std::string& error);
