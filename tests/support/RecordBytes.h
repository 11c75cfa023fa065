#pragma once
// A driver record as the database file holds it, for building test databases. Header-only,
// so that suites which must not stand on the program host (the studio's) share it too.

#include "core/SpeakerRecord.h"

#include <cstdint>
#include <string>

/// A record of 56 bytes with a name and values.
inline std::string RecordBytes(const std::string& nameAnsi, float fs = 22, float Qts = 0.34f, float Vas = 203,
                               float Pmax = 100, float sensitivity = 90, float Rdc = 6.7f, float Znom = 8,
                               float Sd = 490, float Xmax = 5)
{
    SpeakerRecord record;
    record.SetName(nameAnsi);
    record.fs = fs;
    record.Qts = Qts;
    record.Vas = Vas;
    record.Pmax = Pmax;
    record.sensitivity = sensitivity;
    record.Rdc = Rdc;
    record.Znom = Znom;
    record.Sd = Sd;
    record.Xmax = Xmax;
    std::string bytes(recordSize, '\0');
    RecordToBytes(record, reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}
