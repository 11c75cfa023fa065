#pragma once
// Runs zunda-db in-process in a fresh temporary directory, with its own output streams,
// and reads back the database it leaves.

#include "cli/db/ZundaDb.h"
#include "core/SpeakerRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

/// A record with a Windows-1250 name and the values fs .. Xmax in order.
inline SpeakerRecord Driver(const std::string& ansiName, std::initializer_list<float> values)
    {
        SpeakerRecord record;
        record.SetName(ansiName);
        float* fields[] = {&record.fs, &record.Qts, &record.Vas, &record.Pmax, &record.sensitivity,
                           &record.Rdc, &record.Znom, &record.Sd, &record.Xmax};
        std::size_t i = 0;
        for (float value : values)
            *fields[i++] = value;
        return record;
    }


class ZundaDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zunda-db-test-XXXXXX";
        dir = mkdtemp(pattern);
        db = Path("data.z20");
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::string Path(const std::string& name) const { return (dir / name).string(); }

    /// zunda-db --db <the test's database> ARGS...
    RunResult Run(std::initializer_list<std::string> args) const { return RunOn(db, args); }
    static RunResult RunOn(const std::string& database, std::initializer_list<std::string> args)
    {
        std::istringstream nothing;
        return RunOn(database, nothing, args);
    }
    /// As Run, with the text standard input gives.
    RunResult RunWithInput(std::istream& in, std::initializer_list<std::string> args) const
    {
        return RunOn(db, in, args);
    }
    static RunResult RunOn(const std::string& database, std::istream& in, std::initializer_list<std::string> args)
    {
        std::vector<std::string> arguments{"zunda-db", "--db", database};
        arguments.insert(arguments.end(), args.begin(), args.end());
        std::ostringstream out;
        std::ostringstream err;
        RunResult result;
        result.code = RunZundaDb(arguments, out, err, in);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    std::string Bytes(const std::string& name = "data.z20") const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name = "data.z20") const { return std::filesystem::exists(Path(name)); }

    std::vector<SpeakerRecord> Drivers() const
    {
        const std::string bytes = Bytes();
        std::vector<SpeakerRecord> records;
        for (std::size_t at = 0; at + recordSize <= bytes.size(); at += recordSize)
            records.push_back(RecordFromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at));
        return records;
    }
    void WriteDrivers(const std::vector<SpeakerRecord>& records) const
    {
        std::string bytes(records.size() * recordSize, '\0');
        for (std::size_t i = 0; i < records.size(); ++i)
            RecordToBytes(records[i], reinterpret_cast<std::uint8_t*>(bytes.data()) + i * recordSize);
        Write("data.z20", bytes);
    }

    /// Name and the nine numbers bit for bit; the bytes behind the name carry nothing.
    static void ExpectSameDrivers(const std::vector<SpeakerRecord>& a, const std::vector<SpeakerRecord>& b)
    {
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].Name(), b[i].Name()) << i;
            const float x[] = {a[i].fs, a[i].Qts, a[i].Vas, a[i].Pmax, a[i].sensitivity, a[i].Rdc, a[i].Znom, a[i].Sd, a[i].Xmax};
            const float y[] = {b[i].fs, b[i].Qts, b[i].Vas, b[i].Pmax, b[i].sensitivity, b[i].Rdc, b[i].Znom, b[i].Sd, b[i].Xmax};
            for (int k = 0; k < 9; ++k)
                EXPECT_EQ(std::bit_cast<std::uint32_t>(x[k]), std::bit_cast<std::uint32_t>(y[k]))
                    << a[i].Name() << " field " << k;
        }
    }

    std::filesystem::path dir;
    std::string db;
};
