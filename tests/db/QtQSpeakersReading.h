#pragma once

#include "cli/db/SourceDriver.h"

/// The drivers of a QSpeakers database as QXmlStreamReader reads them; the same contract
/// as ReadQSpeakers.
bool ReadQSpeakersWithQt(std::string_view text, const std::string& file, std::vector<SourceDriver>& out,
                         std::string& error);
