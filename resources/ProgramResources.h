#pragma once
// The menu "hlmenu" and the icons "icon1" and "icon2", made known to the window layer.

#include <cstdint>

// Menu commands; they double as window ids and notice targets.
constexpr std::int16_t cmAlignmentGraph = 111;
constexpr std::int16_t cmClosedResponse = 112;
constexpr std::int16_t cmReflexResponse = 113;
constexpr std::int16_t cmPortLength = 114;
constexpr std::int16_t cmSpeaker = 121;
constexpr std::int16_t cmExit = 122;
constexpr std::int16_t cmEnclosure = 123;
constexpr std::int16_t cmAbout = 124;

void RegisterProgramResources();
