// The Windows-1250 code page as Zunda keeps it: held against the C library's own table of
// the code page (iconv), and the conversions on it.
#include "text/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <string>

namespace {

// The character glibc's iconv gives for a byte, or 0 where it knows none.
char32_t IconvCharacter(iconv_t cd, unsigned char byte)
{
    char in[1] = {char(byte)};
    unsigned char out[4] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = 4;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == std::size_t(-1))
        return 0;
    return char32_t(out[0]) | (char32_t(out[1]) << 8) | (char32_t(out[2]) << 16) | (char32_t(out[3]) << 24);
}

TEST(CodePage, EveryByteIsTheCharacterTheCLibraryKnowsForIt)
{
    iconv_t cd = iconv_open("UCS-4LE", "WINDOWS-1250");
    ASSERT_NE(cd, iconv_t(-1)) << "the C library has no WINDOWS-1250";
    int undefined = 0;
    for (int b = 0; b < 256; ++b) {
        const char32_t known = IconvCharacter(cd, static_cast<unsigned char>(b));
        if (known == 0 && b != 0) {
            // Left undefined by the code page: the byte stands for the C1 control of its value.
            EXPECT_EQ(codepage::ToUnicode(char(b)), char32_t(b)) << b;
            ++undefined;
            continue;
        }
        EXPECT_EQ(codepage::ToUnicode(char(b)), known) << b;
    }
    iconv_close(cd);
    EXPECT_EQ(undefined, 5);
}

struct RoundTrip {
    const char* utf8;
    const char* ansi;
};

TEST(CodePage, RoundTripsThroughWindows1250)
{
    const RoundTrip cases[] = {
        {"Ozvu\xC4\x8Dnice", "Ozvu\xE8nice"},
        {"BASS 15\xC2\xB4\xC2\xB4(P\xC5\x98\xC3\x8DKLAD)", "BASS 15\xB4\xB4(P\xD8\xCDKLAD)"},
        {"\xE2\x82\xAC", "\x80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(codepage::AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(codepage::Utf8ToAnsi(c.utf8, &ok), c.ansi);
        EXPECT_TRUE(ok) << c.ansi;
    }
}

TEST(CodePage, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        const std::string utf8 = codepage::AnsiToUtf8(byte);
        bool ok = false;
        EXPECT_EQ(codepage::Utf8ToAnsi(utf8, &ok), byte) << b;
        EXPECT_TRUE(ok) << b;
        char back = 0;
        EXPECT_TRUE(codepage::FromUnicode(codepage::ToUnicode(char(b)), back));
        EXPECT_EQ(back, char(b));
    }
    // 0x81, 0x83, 0x88, 0x90 and 0x98 have no character: they stand for themselves.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(codepage::AnsiToUtf8(std::string(1, char(b))), (std::string{char(0xC2), char(b)})) << b;
}

TEST(CodePage, CharactersWithoutAByteAndBrokenUtf8AreDropped)
{
    const RoundTrip cases[] = {
        {"a\xD0\x96" "b", "ab"},           // Cyrillic Zhe
        {"\xE4\xB8\xAD", ""},              // a CJK ideograph
        {"x\xF0\x9F\x98\x80y", "xy"},      // outside the basic plane
        {"p\xFFq", "pq"},                  // not UTF-8 at all
        {"a\xC4", "a"},                    // cut short at the end
        {"\xE2\x82" "A", "A"},             // cut short before a character
        {"\xC0\xAF" "b", "b"},             // an overlong '/'
        {"\xED\xA0\x80" "c", "c"},         // a surrogate, encoded
        {"\xF4\x90\x80\x80" "d", "d"},     // beyond U+10FFFF
        {"\x80" "e", "e"},                 // a continuation byte alone
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(codepage::Utf8ToAnsi(c.utf8, &ok), c.ansi) << c.ansi;
        EXPECT_FALSE(ok) << c.ansi;
    }
    EXPECT_TRUE(codepage::IsAnsiRepresentable(U'\u010D'));
    EXPECT_TRUE(codepage::IsAnsiRepresentable(U'\u20AC'));
    EXPECT_FALSE(codepage::IsAnsiRepresentable(U'\u0416'));
    EXPECT_FALSE(codepage::IsAnsiRepresentable(U'\uFFFD'));
    EXPECT_FALSE(codepage::IsAnsiRepresentable(U'\U0001F600'));
}

} // namespace
