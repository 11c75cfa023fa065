#pragma once
// The panels as a cut file for CAM software: DXF (AutoCAD 2000), millimetres, 1:1, each
// panel's outline and holes on a layer of its own named after the panel.

#include "core/BoxGeometry.h"

#include <string>

/// The panels side by side along x, their bottom edges on y = 0, each seen as the cut list
/// names its faces (front and back from the front); false with a message.
bool DxfBytes(const BoxPlan& plan, std::string& bytes, std::string& error);
