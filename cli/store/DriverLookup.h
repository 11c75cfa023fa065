#pragma once
// The one way every companion finds a driver by the name a user gives: Zunda's own name
// search over the database first, then the full names the drivers have in their sources,
// which an import keeps beside the database when it had to store a shorter one.

#include "cli/store/SourceNames.h"
#include "core/SpeakerDatabase.h"

#include <string>
#include <string_view>

namespace store {

/// The index in the database of the driver that the UTF-8 name names, or -1. closestAnsi,
/// when given, is the Windows-1250 form an import would have stored for a name the code
/// page cannot write (an ohm sign as "Ohm"), tried after the name itself.
int FindDriver(const SpeakerDatabase& database, const SourceNames& names, std::string_view utf8,
               std::string_view closestAnsi = {});

} // namespace store
