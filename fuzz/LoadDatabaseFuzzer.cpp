// Any bytes as data.z20, through the codec the program loads and saves with: every complete
// 56-byte block becomes one driver, in file order, whether the bytes come in one piece or
// in the program's read blocks, and writing the drivers back gives those blocks byte for byte (NaN payloads, infinities
// and the bytes behind a name's terminator included); a remainder of less than a record is
// no driver. The name search agrees with the plain name comparison on every name the file
// holds and on names cut from the input.

#include "core/DatabaseCodec.h"
#include "core/SpeakerDatabase.h"
#include "core/SpeakerRecord.h"
#include "Require.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The name search is checked against a plain walk over this many drivers at most, to
// keep each input fast.
constexpr int searchCheckLimit = 64;

// The last index whose name matches, found the slow way.
int PlainLastMatch(const SpeakerDatabase& database, std::string_view name)
{
    for (int index = database.Count() - 1; index >= 0; --index) {
        const SpeakerRecord& record = database.At(index)->record;
        const std::string_view field(record.speakerName.data(), record.speakerName.size());
        if (SpeakerNamesMatch(field, name))
            return index;
    }
    return -1;
}

void CheckName(const SpeakerRecord& record)
{
    const std::string name = record.Name();
    Require(name.size() <= 19);
    Require(name.find('\0') == std::string::npos);
    Require(std::memcmp(name.data(), record.speakerName.data(), name.size()) == 0);
    Require(name.size() == 19 || record.speakerName[name.size()] == '\0');
    const std::string_view field(record.speakerName.data(), record.speakerName.size());
    Require(SpeakerNamesMatch(name, field));
    Require(SpeakerNamesMatch(field, name));
}

void CheckSearch(const SpeakerDatabase& database, std::string_view name)
{
    const int found = FindLastMatch(database, name);
    Require(found == PlainLastMatch(database, name));
    if (found >= 0)
        Require(SpeakerNamesMatch(database.At(found)->record.Name(), name));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t count = size / recordSize;
    const std::span<const std::uint8_t> input(data, size);
    SpeakerDatabase database;
    Require(AppendRecords(input, database) == count);
    Require(std::size_t(database.Count()) == count);
    for (const SpeakerItem& item : database.Items())
        CheckName(item.record);

    // Read in blocks, as the program reads the file, the same drivers arrive.
    SpeakerDatabase inBlocks;
    for (std::size_t at = 0; at < size; at += blockBytes)
        AppendRecords(input.subspan(at, std::min(blockBytes, size - at)), inBlocks);
    Require(inBlocks.Count() == database.Count());
    Require(database.Capacity() >= database.Count());
    Require(database.At(-1) == nullptr && database.At(int(count)) == nullptr);

    // Written back, the drivers are the complete records of the input, nothing more.
    std::vector<std::uint8_t> written;
    AppendRecordBytes(inBlocks, 0, inBlocks.Count(), written);
    Require(written.size() == count * recordSize);
    Require(count == 0 || std::memcmp(written.data(), data, written.size()) == 0);

    if (database.Count() <= searchCheckLimit) {
        for (int i = 0; i < database.Count(); ++i) {
            const std::string name = database.At(i)->record.Name();
            const int found = FindLastMatch(database, name);
            Require(found >= i);
            CheckSearch(database, name);
        }
        // Names cut from anywhere in the input, embedded zero bytes and lower case
        // included, and the remainder behind the last record.
        const std::string_view bytes(reinterpret_cast<const char*>(data), size);
        for (std::size_t at = 0; at < size && at < 8 * recordSize; at += 7)
            CheckSearch(database, bytes.substr(at, data[at] % 24));
        CheckSearch(database, bytes.substr(count * recordSize));
    }

    // Removing keeps the order of the others.
    if (count >= 2) {
        const int drop = int(data[0] % count);
        database.RemoveAt(drop);
        Require(std::size_t(database.Count()) == count - 1);
        for (int i = 0; i < database.Count(); ++i) {
            const std::size_t from = std::size_t(i < drop ? i : i + 1);
            std::uint8_t bytes[recordSize];
            RecordToBytes(database.At(i)->record, bytes);
            Require(std::memcmp(bytes, data + from * recordSize, recordSize) == 0);
        }
        // The search follows removals and replacements.
        if (database.Count() <= searchCheckLimit) {
            database.Replace(0, SpeakerItem(RecordFromBytes(data + drop * recordSize)));
            for (int i = 0; i < database.Count(); ++i)
                CheckSearch(database, database.At(i)->record.Name());
        }
    }
    return 0;
}
