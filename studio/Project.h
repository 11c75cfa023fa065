#pragma once
// A project: the designs of the studio as a small JSON file that people can read and
// compare, with its format's version. Each design's settings are zunda-plot's --design
// keys and values, so that zunda-plot draws any of them unchanged.

#include "studio/StudioDesign.h"

#include <string>
#include <vector>

/// The version this program writes; it reads this one and none newer.
inline constexpr int projectVersion = 1;
/// No project the studio writes comes near this; a larger file is not one of them.
inline constexpr std::size_t maxProjectBytes = 1 << 20;

/// The file's text.
std::string ProjectText(const std::vector<StudioDesign>& designs);
/// Reads a project's text; false with the problem in words, designs then untouched.
bool ParseProject(const std::string& text, std::vector<StudioDesign>& designs, std::string& error);

/// Reads a project file: a regular file within maxProjectBytes.
bool ReadProject(const std::string& path, std::vector<StudioDesign>& designs, std::string& error);
/// Writes it through the safe replace: the old file stays whole until the new one is.
bool WriteProject(const std::string& path, const std::vector<StudioDesign>& designs, std::string& error);

/// The design as zunda-plot's --design text ("driver=...,box=...,..."), for the designs
/// whose label and driver hold no comma.
std::string DesignArgument(const StudioDesign& design);
