#include "platform/qt/QtFonts.h"

#include "platform/Gdi.h"
#include "platform/qt/QtText.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>

namespace platform {

namespace {

const QString fallbackFamily = QStringLiteral("Liberation Sans");
constexpr int defaultCellHeight = 16;

int CellHeightAt(QFont font, int pixelSize)
{
    font.setPixelSize(pixelSize);
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

// The largest cell not above the wanted one; among pixel sizes giving the same cell the
// smallest wins, since its unrounded glyph box fits the cell best. The cell grows with the
// pixel size, so the search starts where the cell of one measure puts it and walks only the
// last steps. That first measure is taken at seven eighths of the cell, where the em of
// common sans-serif faces lies, and is often the answer itself. A font at each size would
// cost a look-up in the font configuration, more than anything else at start-up; the other
// sizes are measured on copies of the first font, which keep its face and its hinting and
// so the cells that fonts of those sizes have.
int PixelSizeForCell(QFont font, int cellHeight)
{
    const int probe = std::max(1, cellHeight * 7 / 8);
    font.setPixelSize(probe);
    QRawFont sized = QRawFont::fromFont(font);
    std::map<int, int> cells;
    auto cellAt = [&](int size) {
        if (const auto known = cells.find(size); known != cells.end())
            return known->second;
        int cell = 0;
        if (sized.isValid()) {
            sized.setPixelSize(size);
            cell = int(std::lround(sized.ascent())) + int(std::lround(sized.descent()));
        } else {
            cell = CellHeightAt(font, size);
        }
        return cells[size] = cell;
    };
    int size = std::max(1, probe * cellHeight / std::max(1, cellAt(probe)));
    while (size > 1 && cellAt(size) > cellHeight)
        --size;
    // A font without metrics would leave every cell at zero.
    while (size < 4 * cellHeight + 8 && cellAt(size + 1) <= cellHeight)
        ++size;
    while (size > 1 && cellAt(size - 1) == cellAt(size))
        --size;
    return size;
}

} // namespace

QString ServingFamily(const QString& face)
{
    const QString name = face.trimmed();
    // The faces the program itself names are served without asking the font database,
    // whose every question loads a font.
    if (name.isEmpty() || name.compare(QLatin1String("Arial CE"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || name.compare(fallbackFamily, Qt::CaseInsensitive) == 0)
        return fallbackFamily;
    if (!QFontDatabase::families().contains(name, Qt::CaseInsensitive))
        return fallbackFamily;
    // A generic name such as "Sans Serif" is listed too but resolves to another family.
    const QString resolved = QFontInfo(QFont(name)).family();
    return resolved.compare(name, Qt::CaseInsensitive) == 0 ? resolved : fallbackFamily;
}

ResolvedFont ResolveFont(const LogFont& description)
{
    QFont font(ServingFamily(FromAnsi(description.faceName)));
    font.setWeight(QFont::Weight(description.weight <= 0 ? FW_NORMAL
                                                         : std::min(description.weight, 1000)));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikeOut);
    // Crisp one-colour glyphs, and no kerning: a string is as wide as its characters.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setKerning(false);

    if (description.height < 0)
        font.setPixelSize(-description.height);
    else
        font.setPixelSize(PixelSizeForCell(
            font, description.height == 0 ? defaultCellHeight : description.height));

    if (description.width > 0) {
        const int average = QFontMetrics(font).averageCharWidth();
        if (average > 0)
            font.setStretch(std::clamp(
                int(std::nearbyint(100.0 * description.width / average)), 1, 4000));
    }

    const QFontMetrics metrics(font);
    return ResolvedFont{font, metrics.ascent(), metrics.descent()};
}

LogFont DefaultLogFont()
{
    LogFont description;
    description.height = defaultCellHeight;
    description.weight = FW_NORMAL;
    description.faceName = "Liberation Sans";
    return description;
}

} // namespace platform
