#include "cli/store/DriverLookup.h"

#include "text/CodePage.h"

namespace store {

int FindDriver(const SpeakerDatabase& database, const SourceNames& names, std::string_view utf8,
               std::string_view closestAnsi)
{
    bool representable = true;
    const std::string ansi = codepage::Utf8ToAnsi(utf8, &representable);
    if (representable) {
        if (const int found = FindLastMatch(database, ansi); found >= 0)
            return found;
    } else if (!closestAnsi.empty()) {
        if (const int found = FindLastMatch(database, closestAnsi); found >= 0)
            return found;
    }
    const std::string stored = StoredNameOf(names, utf8);
    return stored.empty() ? -1 : FindLastMatch(database, stored);
}

} // namespace store
