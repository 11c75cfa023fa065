// Drawing objects, font resolution and the Windows-1250 conversions.
#include "platform/Gdi.h"
#include "platform/testing/Inside.h"
#include "text/CodePage.h"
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

// The window layer's QString side on the code page's own table: the same character for
// every byte, and back.
TEST(AnsiText, TheQStringSideAgreesWithTheCodePage)
{
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, char(b));
        EXPECT_EQ(FromAnsi(byte), QString::fromStdString(codepage::AnsiToUtf8(byte))) << b;
        bool ok = false;
        EXPECT_EQ(ToAnsi(FromAnsi(byte), &ok), byte) << b;
        EXPECT_TRUE(ok) << b;
    }
    bool ok = true;
    EXPECT_EQ(ToAnsi(QString::fromUtf8("a\xD0\x96" "b"), &ok), "ab"); // Cyrillic Zhe
    EXPECT_FALSE(ok);
    // A lone surrogate has no byte.
    EXPECT_EQ(ToAnsi(QString(QChar(0xD800)) + "x", &ok), "x");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(IsAnsiRepresentable(QChar(0x20AC)));
    EXPECT_FALSE(IsAnsiRepresentable(QChar(0x0416)));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("\xC5\x98" "e\xC5\xA1")), "\xD8" "e\x9A");
}

} // namespace
