#pragma once
// One driver of the in-memory database.

#include "speaker/SpeakerRecord.h"

class SpeakerItem {
public:
    /// Copies all 56 bytes, the bytes behind the name's terminator included.
    explicit SpeakerItem(const SpeakerRecord& from) : record(from) {}
    virtual ~SpeakerItem() = default;

    SpeakerRecord record;
};
