#include "platform/Gdi.h"

#include "platform/qt/GdiObject.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtText.h"

#include <QFontMetrics>
#include <QPainter>

#include <array>
#include <unordered_set>

namespace platform {

namespace {

struct Registry {
    // Addresses of the created objects still alive: a handle is checked here before it is
    // looked at, so a second delete never touches freed memory.
    std::unordered_set<const GdiObject*> live;
    GdiStats stats;
};

Registry& Objects()
{
    static Registry registry;
    return registry;
}

constexpr int stockCount = SYSTEM_FONT + 1;
constexpr int DKGRAY_BRUSH = 3;

GdiObject* MakeStock(int which)
{
    auto brush = [](Colour colour, bool null = false) {
        auto* object = new GdiObject(GdiKind::Brush, true);
        object->colour = colour;
        object->nullBrush = null;
        return object;
    };
    auto pen = [](Colour colour, int style = PS_SOLID) {
        auto* object = new GdiObject(GdiKind::Pen, true);
        object->colour = colour;
        object->penStyle = style;
        return object;
    };
    switch (which) {
    case WHITE_BRUSH: return brush(RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(RGB(0, 0, 0));
    case NULL_BRUSH: return brush(0, true);
    case WHITE_PEN: return pen(RGB(255, 255, 255));
    case BLACK_PEN: return pen(RGB(0, 0, 0));
    case NULL_PEN: return pen(0, PS_NULL);
    case SYSTEM_FONT: {
        auto* object = new GdiObject(GdiKind::Font, true);
        object->logFont = DefaultLogFont();
        return object;
    }
    default: return nullptr;
    }
}

// Stock objects live as long as the process. They are never freed, so that no Qt font
// outlives the application object in a destructor at exit.
std::array<GdiObject*, stockCount>& StockObjects()
{
    static std::array<GdiObject*, stockCount> objects = [] {
        std::array<GdiObject*, stockCount> made{};
        for (int i = 0; i < stockCount; ++i)
            made[i] = MakeStock(i);
        return made;
    }();
    return objects;
}

bool IsStock(HGDIOBJ object)
{
    for (GdiObject* stock : StockObjects())
        if (stock && stock == object)
            return true;
    return false;
}

HGDIOBJ Register(GdiObject* object)
{
    Registry& registry = Objects();
    registry.live.insert(object);
    ++registry.stats.created;
    return object;
}

} // namespace

HGDIOBJ CreatePen(int style, int width, Colour colour)
{
    auto* object = new GdiObject(GdiKind::Pen, false);
    object->penStyle = style;
    object->penWidth = width < 1 ? 1 : width;
    object->colour = colour & 0xFFFFFF;
    return Register(object);
}

HGDIOBJ CreateSolidBrush(Colour colour)
{
    auto* object = new GdiObject(GdiKind::Brush, false);
    object->colour = colour & 0xFFFFFF;
    return Register(object);
}

HGDIOBJ CreateFontIndirect(const LogFont& description)
{
    auto* object = new GdiObject(GdiKind::Font, false);
    object->logFont = description;
    return Register(object);
}

HGDIOBJ GetStockObject(int which)
{
    if (which < 0 || which >= stockCount)
        return nullptr;
    return StockObjects()[which];
}

const GdiObject::TextImage& GdiObject::Text(const std::string& text) const
{
    // Few distinct texts are ever drawn; the bound only guards against a caller that
    // draws ever new ones.
    constexpr std::size_t maximumTexts = 512;
    if (auto found = texts.find(text); found != texts.end())
        return found->second;
    if (texts.size() >= maximumTexts)
        texts.clear();
    const ResolvedFont& font = Font();
    const QString unicode = FromAnsi(text);
    TextImage drawn;
    drawn.advance = QFontMetrics(font.font).horizontalAdvance(unicode);
    if (drawn.advance > 0 && font.CellHeight() > 0) {
        QImage coverage(drawn.advance, font.CellHeight(), QImage::Format_ARGB32_Premultiplied);
        coverage.fill(Qt::transparent);
        {
            QPainter painter(&coverage);
            painter.setRenderHint(QPainter::TextAntialiasing, false);
            painter.setFont(font.font);
            painter.setPen(QColor(0, 0, 0));
            painter.drawText(QPoint(0, font.ascent), unicode);
        }
        bool whole = true;
        for (int y = 0; y < coverage.height() && whole; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(coverage.constScanLine(y));
            for (int x = 0; x < coverage.width(); ++x)
                if (qAlpha(row[x]) != 0 && qAlpha(row[x]) != 255) {
                    whole = false;
                    break;
                }
        }
        if (whole)
            drawn.coverage = coverage;
    }
    return texts.emplace(text, std::move(drawn)).first->second;
}

bool DeleteObject(HGDIOBJ object)
{
    Registry& registry = Objects();
    // Stock objects are never in the live set, so null, stock and deleted handles all
    // land here.
    if (registry.live.erase(object) == 0) {
        ++registry.stats.badDeletes;
        return false;
    }
    ++registry.stats.deleted;
    delete object;
    return true;
}

GdiKind KindOf(HGDIOBJ object)
{
    return IsUsableObject(object) ? object->kind : GdiKind::Pen;
}

Colour ColourOf(HGDIOBJ object)
{
    if (!IsUsableObject(object) || object->kind == GdiKind::Font)
        return 0;
    return object->colour;
}

GdiStats GetGdiStats()
{
    return Objects().stats;
}

bool IsLiveObject(HGDIOBJ object)
{
    return object && Objects().live.count(object) != 0;
}

bool IsUsableObject(HGDIOBJ object)
{
    return IsLiveObject(object) || IsStock(object);
}

QFont DefaultQtFont()
{
    return GetStockObject(SYSTEM_FONT)->Font().font;
}

} // namespace platform
