#pragma once
// The Unicode rules by which the companions read, compare and fit names: how UTF-8 is
// decoded, what counts as a blank, which letters are the same but for case, and what
// a character decomposes into. One place, so that list, export, import and the lookup of
// source names all agree on them.

#include <string>
#include <string_view>

namespace unicode {

/// UTF-8 read leniently. A byte-order mark at the very start is no part of the text; each
/// byte that does not begin a complete, shortest, valid sequence (no surrogate, nothing
/// beyond U+10FFFF) reads as one U+FFFD, and the bytes after it are read afresh, so that
/// a sequence cut short after two of its three bytes gives two U+FFFD.
std::u16string Utf16(std::string_view utf8);
/// The code points of UTF-16 text; a lone surrogate reads as U+FFFD.
std::u32string CodePoints(std::u16string_view text);
/// UTF-16 text in UTF-8, a lone surrogate as U+FFFD.
std::string Utf8(std::u16string_view text);
/// True when every byte belongs to a complete, shortest, valid UTF-8 sequence.
bool IsUtf8(std::string_view bytes);

/// A blank: the Unicode White_Space property (tab to carriage return, space, NEL, the
/// space, line and paragraph separators, among them the no-break spaces).
bool IsSpace(char32_t c);
/// A combining mark: general category Mn, Mc or Me.
bool IsMark(char32_t c);
/// The simple case folding of a character (one character for one; ß stays ß, the dotted
/// capital I stays itself).
char32_t FoldCase(char32_t c);
/// The compatibility decomposition (NFKD) of one character.
std::u32string Decomposed(char32_t c);

/// The text without blanks at either end, judged unit by unit.
std::u16string Trimmed(std::u16string_view text);
/// Each code point simply case-folded.
std::u32string CaseFolded(std::u32string_view text);
/// Negative, zero or positive as a sorts before, the same as or after b, letter case
/// aside: their folded UTF-16 units compared one by one, the shorter text first where
/// one begins the other. A surrogate pair keeps its first unit and takes the second of
/// its folded character, so the order follows the units, not the code points.
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b);
/// Whether part occurs in text, letter case aside; an empty part occurs in every text.
bool ContainsIgnoringCase(std::u16string_view text, std::u16string_view part);

} // namespace unicode
