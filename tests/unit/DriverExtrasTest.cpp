#include "core/DriverExtras.h"

#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(DriverExtras, EveryFloatAndAwkwardNameRoundTripsExactly)
{
    ScopedCommaLocale comma;
    std::mt19937 random(7);
    std::vector<DriverExtras> entries;
    const char* names[] = {"JBL 2226H", "A, \"quoted\" one", " spaced ", "Řada 15´´", "line\nbreak", ""};
    for (const char* name : names) {
        DriverExtras entry;
        entry.name = name;
        for (std::size_t k = 0; k < extraCount; ++k) {
            // Random bit patterns cover subnormals and every exponent; a third stays unknown.
            float value = std::bit_cast<float>(std::uint32_t(random()));
            if (!std::isfinite(value))
                value = -0.0f;
            if (random() % 3 != 0)
                entry.values[k] = value;
        }
        entries.push_back(entry);
    }
    const std::string text = DriverExtrasText(entries);
    std::vector<DriverExtras> back;
    std::string error;
    ASSERT_TRUE(ParseDriverExtras(text, back, error)) << error;
    ASSERT_EQ(back.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(back[i].name, entries[i].name);
        for (std::size_t k = 0; k < extraCount; ++k) {
            ASSERT_EQ(back[i].values[k].has_value(), entries[i].values[k].has_value()) << i << " " << k;
            if (entries[i].values[k]) {
                EXPECT_EQ(Bits(*back[i].values[k]), Bits(*entries[i].values[k])) << i << " " << k;
            }
        }
    }
    EXPECT_EQ(DriverExtrasText(back), text);
}

TEST(DriverExtras, WritesTheDocumentedHeaderAndShortestNumbers)
{
    DriverExtras entry;
    entry.name = "W8";
    entry[Extra::Qes] = 0.3f;
    entry[Extra::Le] = 1.29f;
    entry[Extra::displacement] = 2.5f;
    EXPECT_EQ(DriverExtrasText({entry}),
              "name,Qes,Qms,Re,Le,K,n,Bl,Mms,Cms,cutout_mm,displacement_l,coils,depth_mm\n"
              "W8,0.3,,,1.29,,,,,,,2.5,,\n");
}

TEST(DriverExtras, AHandEditedFileMayReorderAndLeaveOutColumns)
{
    const std::string text = "\xEF\xBB\xBFMms, name ,qes\r\n"
                             "\r\n"
                             "108,\"AUDAX PR380T4\",+0.34\r\n"
                             " 12.5 ,B,\r\n";
    std::vector<DriverExtras> entries;
    std::string error;
    ASSERT_TRUE(ParseDriverExtras(text, entries, error)) << error;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "AUDAX PR380T4");
    EXPECT_EQ(entries[0][Extra::Mms], 108.0f);
    EXPECT_EQ(entries[0][Extra::Qes], 0.34f);
    EXPECT_FALSE(entries[0][Extra::Re].has_value());
    EXPECT_EQ(entries[1][Extra::Mms], 12.5f);
    EXPECT_FALSE(entries[1][Extra::Qes].has_value());
    EXPECT_TRUE(ParseDriverExtras("", entries, error));
    EXPECT_TRUE(entries.empty());
}

TEST(DriverExtras, DamagedFilesNameTheLineAndGiveNothing)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"Qes,Qms\n0.3,4\n", "line 1: the header has no column name"},
        {"name,Qes,Volume\n", "line 1: unknown column \"Volume\""},
        {"name,Qes,QES\n", "line 1: the column QES appears twice"},
        {"name,name\n", "line 1: the column name appears twice"},
        {"name,Qes\nA,0.3\nB\n", "line 3: 1 cells where the header has 2"},
        {"name,Qes\nA,0,3\n", "line 2: 3 cells where the header has 2"},
        {"name,Qes\nA,0.3x\n", "line 2: Qes \"0.3x\" is not a number"},
        {"name,Qes\nA,nan\n", "line 2: Qes \"nan\" is not a number"},
        {"name,Qes\nA,1e39\n", "line 2: Qes \"1e39\" is not a number"},
        {"name,Qes\n\"A\nB,0.3\n", "line 2: a quote is never closed"},
        {"name,Qes\n\"A\"B,0.3\n", "line 2: text after a closing quote"},
    };
    for (const auto& c : cases) {
        std::vector<DriverExtras> entries(1);
        std::string error;
        EXPECT_FALSE(ParseDriverExtras(c.text, entries, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
        EXPECT_TRUE(entries.empty());
    }
}

TEST(DriverExtras, TheCompanionSitsBesideItsDatabase)
{
    EXPECT_EQ(DriverExtrasPath("data.z20"), "data.z20-extra.csv");
    EXPECT_EQ(DriverExtrasPath("/home/u/bass.z20"), "/home/u/bass.z20-extra.csv");
}

} // namespace
