// Drawing objects, font resolution and the Windows-1250 conversions.
#include "platform/Gdi.h"
#include "platform/testing/Inside.h"
#include "text/Text.h"
#include "PlotFontDescription.h"

#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <string>

using namespace platform;
using namespace platform::inside;

namespace {

TEST(Fonts, PlotFontIsLiberationSansBoldOfTwelvePixelCell)
{
    const ResolvedFont resolved = ResolveFont(PlotFontDescription());
    EXPECT_EQ(QFontInfo(resolved.font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(QFontInfo(resolved.font).bold());
    EXPECT_LE(resolved.CellHeight(), 12);
    EXPECT_GE(resolved.CellHeight(), 11);
    const QFontMetrics metrics(resolved.font);
    EXPECT_EQ(metrics.ascent(), resolved.ascent);
    EXPECT_EQ(metrics.descent(), resolved.descent);
}

TEST(Fonts, CellHeightIsMetFromBelow)
{
    for (int height = 6; height <= 40; ++height) {
        LogFont description;
        description.height = height;
        description.faceName = "Arial";
        const int cell = ResolveFont(description).CellHeight();
        EXPECT_LE(cell, height) << height;
        EXPECT_GE(cell, height - 1) << height;
    }
}

TEST(Fonts, FacesAreServedByLiberationSansUnlessInstalled)
{
    struct Case {
        const char* face;
        const char* family;
    } const cases[] = {
        {"Arial CE", "Liberation Sans"}, {"arial", "Liberation Sans"},
        {"", "Liberation Sans"},         {"No Such Face", "Liberation Sans"},
        {"Sans Serif", "Liberation Sans"}, // an alias, not a family of its own
        {"Liberation Serif", "Liberation Serif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServingFamily(QString::fromUtf8(c.face)), QString::fromUtf8(c.family))
            << c.face;
}

TEST(Fonts, DefaultFontIsLiberationSansRegularOfSixteenPixelCell)
{
    const QFont font = DefaultQtFont();
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));
    EXPECT_FALSE(QFontInfo(font).bold());
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.ascent() + metrics.descent(), 16);
}

TEST(GdiAccounting, EveryObjectIsCountedAndDeletedOnce)
{
    const GdiStats before = GetGdiStats();
    GetStockObject(BLACK_PEN);
    GetStockObject(SYSTEM_FONT);
    EXPECT_EQ(GetGdiStats().created, before.created);

    HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    HGDIOBJ brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ font = CreateFontIndirect(PlotFontDescription());
    EXPECT_EQ(KindOf(pen), GdiKind::Pen);
    EXPECT_EQ(KindOf(brush), GdiKind::Brush);
    EXPECT_EQ(KindOf(font), GdiKind::Font);
    EXPECT_EQ(ColourOf(pen), RGB(0, 255, 0));
    EXPECT_EQ(ColourOf(brush), RGB(1, 2, 3));
    GdiStats now = GetGdiStats();
    EXPECT_EQ(now.created - before.created, 3);
    EXPECT_EQ(now.Live() - before.Live(), 3);
    EXPECT_TRUE(IsLiveObject(pen) && IsLiveObject(brush) && IsLiveObject(font));

    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(IsLiveObject(pen));
    now = GetGdiStats();
    EXPECT_EQ(now.deleted - before.deleted, 3);
    EXPECT_EQ(now.Live(), before.Live());
    EXPECT_EQ(now.badDeletes, before.badDeletes);

    EXPECT_FALSE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_PEN)));
    EXPECT_FALSE(DeleteObject(nullptr));
    now = GetGdiStats();
    EXPECT_EQ(now.badDeletes - before.badDeletes, 3);
    EXPECT_EQ(now.deleted - before.deleted, 3);
    EXPECT_FALSE(IsLiveObject(GetStockObject(WHITE_PEN)));
}

struct RoundTrip {
    const char* utf8;
    const char* ansi;
};

TEST(AnsiText, RoundTripsThroughWindows1250)
{
    const RoundTrip cases[] = {
        {"Ozvu\xC4\x8Dnice", "Ozvu\xE8nice"},
        {"BASS 15\xC2\xB4\xC2\xB4(P\xC5\x98\xC3\x8DKLAD)", "BASS 15\xB4\xB4(P\xD8\xCDKLAD)"},
        {"\xE2\x82\xAC", "\x80"},
        {"", ""},
    };
    for (const auto& c : cases) {
        bool ok = false;
        EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8);
        EXPECT_EQ(Utf8ToAnsi(c.utf8, &ok), c.ansi);
        EXPECT_TRUE(ok) << c.ansi;
    }
}

TEST(AnsiText, EveryByteRoundTrips)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        const std::string utf8 = AnsiToUtf8(byte);
        bool ok = false;
        EXPECT_EQ(Utf8ToAnsi(utf8, &ok), byte) << b;
        EXPECT_TRUE(ok) << b;
    }
    // 0x81, 0x83, 0x88, 0x90 and 0x98 have no character: they stand for themselves.
    for (int b : {0x81, 0x83, 0x88, 0x90, 0x98})
        EXPECT_EQ(AnsiToUtf8(std::string(1, char(b))), (std::string{char(0xC2), char(b)})) << b;
}

TEST(AnsiText, CharactersWithoutAByteAreDropped)
{
    const RoundTrip cases[] = {
        {"a\xD0\x96" "b", "ab"},         // Cyrillic Zhe
        {"\xE4\xB8\xAD", ""},            // a CJK ideograph
        {"x\xF0\x9F\x98\x80y", "xy"},    // outside the basic plane
        {"p\xFFq", "pq"},                // not UTF-8 at all
    };
    for (const auto& c : cases) {
        bool ok = true;
        EXPECT_EQ(Utf8ToAnsi(c.utf8, &ok), c.ansi);
        EXPECT_FALSE(ok) << c.ansi;
    }
    EXPECT_TRUE(IsAnsiRepresentable(U'\u010D'));
    EXPECT_TRUE(IsAnsiRepresentable(QChar(0x20AC)));
    EXPECT_FALSE(IsAnsiRepresentable(U'\u0416'));
    EXPECT_FALSE(IsAnsiRepresentable(U'\uFFFD'));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\xC5\x98" "e\xC5\xA1")), "\xD8" "e\x9A");
}

} // namespace
