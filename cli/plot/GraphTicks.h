#pragma once
// The value grid of an engine graph, shared by zunda-plot's pictures and zunda-studio's plot
// so that both draw their lines at the same values.

#include <vector>

/// A step of 1, 2 or 5 times a power of ten that gives about `lines` grid lines over `span`.
double NiceStep(double span, int lines);

/// The grid values from y1 to y2: each decade on a logarithmic axis, else about eight
/// lines at a NiceStep.
std::vector<double> ValueTicks(double y1, double y2, bool logY);
