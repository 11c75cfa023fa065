#include "speaker/DesignState.h"
#include "speaker/SpeakerItem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using RecordBytes = std::array<std::uint8_t, recordSize>;

RecordBytes Pattern()
{
    RecordBytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 37 + 11);
    return bytes;
}

RecordBytes BytesOf(const SpeakerRecord& record)
{
    RecordBytes bytes{};
    RecordToBytes(record, bytes.data());
    return bytes;
}

// A record whose name is followed by leftovers of a longer one.
SpeakerRecord RecordWithLeftovers()
{
    SpeakerRecord record = RecordFromBytes(Pattern().data());
    record.SetName("LONG NAME OF DRIVER");
    record.SetName("ABC");
    return record;
}

TEST(SpeakerRecord, BytesRoundTripUnchanged)
{
    const RecordBytes pattern = Pattern();
    EXPECT_EQ(BytesOf(RecordFromBytes(pattern.data())), pattern);
}

TEST(SpeakerRecord, NumbersAreLittleEndianInFileOrder)
{
    RecordBytes bytes{};
    bytes[0] = 'A';
    const std::uint8_t fs22[] = {0x00, 0x00, 0xB0, 0x41};   // 22.0f
    const std::uint8_t xmax5[] = {0x00, 0x00, 0xA0, 0x40};  // 5.0f
    const std::uint8_t qtsHalf[] = {0x00, 0x00, 0x00, 0x3F}; // 0.5f
    std::copy(std::begin(fs22), std::end(fs22), bytes.begin() + 20);
    std::copy(std::begin(qtsHalf), std::end(qtsHalf), bytes.begin() + 24);
    std::copy(std::begin(xmax5), std::end(xmax5), bytes.begin() + 52);

    const SpeakerRecord record = RecordFromBytes(bytes.data());
    EXPECT_EQ(record.Name(), "A");
    EXPECT_EQ(record.fs, 22.0f);
    EXPECT_EQ(record.Qts, 0.5f);
    EXPECT_EQ(record.Vas, 0.0f);
    EXPECT_EQ(record.Xmax, 5.0f);
    EXPECT_EQ(BytesOf(record), bytes);
}

TEST(SpeakerRecord, CopiesThroughTheDesignKeepAllBytes)
{
    const SpeakerRecord original = RecordWithLeftovers();
    DesignState state;
    state.speaker = original;
    const SpeakerItem item(state.speaker);
    SpeakerRecord back;
    back = item.record;
    EXPECT_EQ(std::memcmp(&back, &original, sizeof original), 0);
    EXPECT_EQ(BytesOf(back), BytesOf(original));
    EXPECT_EQ(back.Name(), "ABC");
}

TEST(SpeakerRecord, NameStopsAtTheTerminatorOrAfterNineteenBytes)
{
    RecordBytes bytes = Pattern();
    for (std::size_t i = 0; i < 20; ++i)
        bytes[i] = std::uint8_t('A' + i);
    SpeakerRecord record = RecordFromBytes(bytes.data());
    EXPECT_EQ(record.Name(), "ABCDEFGHIJKLMNOPQRS");

    bytes[5] = 0;
    record = RecordFromBytes(bytes.data());
    EXPECT_EQ(record.Name(), "ABCDE");
}

TEST(SpeakerRecord, SetNameCutsToNineteenAndLeavesTheRestAlone)
{
    SpeakerRecord record = RecordFromBytes(Pattern().data());
    const auto before = record.speakerName;

    record.SetName("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(record.Name(), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(record.speakerName[19], '\0');

    record.speakerName = before;
    record.SetName("");
    EXPECT_EQ(record.Name(), "");
    EXPECT_TRUE(std::equal(before.begin() + 1, before.end(), record.speakerName.begin() + 1));

    record.SetName(std::string("\xC8" "ES\0X", 5)); // a zero byte ends the name
    EXPECT_EQ(record.Name(), "\xC8" "ES");
}

TEST(DesignState, DefaultDesign)
{
    DesignState state;
    state.speaker = RecordWithLeftovers();
    state.box.Vb = 1;
    state.use90dB = 1;
    state.speakerOpen = 1;
    auto* const pen = reinterpret_cast<platform::HGDIOBJ>(0x10);
    state.redPen = pen;

    WriteDefaultDesign(state);

    const SpeakerRecord& s = state.speaker;
    EXPECT_EQ(s.Name(), "ARN-312-00/8");
    EXPECT_EQ(s.fs, 22.0f);
    EXPECT_EQ(s.Qts, 0.34f);
    EXPECT_EQ(s.Vas, 203.0f);
    EXPECT_EQ(s.Pmax, 100.0f);
    EXPECT_EQ(s.sensitivity, 90.0f);
    EXPECT_EQ(s.Rdc, 6.7f);
    EXPECT_EQ(s.Znom, 8.0f);
    EXPECT_EQ(s.Sd, 490.0f);
    EXPECT_EQ(s.Xmax, 5.0f);
    EXPECT_EQ(state.box.Vb, 50.0f);
    EXPECT_EQ(state.box.fc, 50.0f);
    EXPECT_EQ(state.box.Qtc, 0.8f);
    EXPECT_EQ(state.box.fb, 0.0f);
    EXPECT_EQ(state.box.Sb, 24.0f);
    EXPECT_EQ(state.box.portLength, 0.0f);
    // Pens, font and flags belong to the frame and the windows.
    EXPECT_EQ(state.redPen, pen);
    EXPECT_EQ(state.use90dB, 1);
    EXPECT_EQ(state.speakerOpen, 1);
}

} // namespace
