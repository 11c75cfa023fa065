// The companions' Unicode rules against QString, whose results they must keep: every
// character's folding, mark-ness, blank-ness and decomposition, and the decoding,
// trimming, comparing and searching of byte strings, valid UTF-8 and not.

#include "cli/store/TextRules.h"

#include <QChar>
#include <QList>
#include <QString>

#include <unicode/uchar.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

std::u16string Units(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

std::u32string Points(const QString& text)
{
    const QList<uint> points = text.toUcs4();
    return std::u32string(points.begin(), points.end());
}

QString ToQt(std::string_view utf8) { return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())); }

int Sign(int value) { return (value > 0) - (value < 0); }

std::string Hex(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char b : bytes)
        text += std::string{digits[b >> 4], digits[b & 15], ' '};
    return text;
}

// The pieces texts are made of: letters whose folding is special (sharp s, long s, the
// Kelvin sign, final sigma, dotted and dotless i, title-case digraphs, letters beyond the
// BMP whose folding moves the second unit of their pair), blanks Unicode has and has not,
// marks, the characters on either side of the surrogates in UTF-16 order, and every kind
// of broken UTF-8: stray continuation bytes, overlong forms, surrogates, values beyond
// U+10FFFF, sequences cut short.
const std::vector<std::string> pieces = {
    "a", "Z", "k", "K", "s", "S", "i", "I", "0", " ", "\t", "\r\n", "\x0B", "\x1C", std::string(1, '\0'),
    "\xC3\x9F", "\xE1\xBA\x9E", "\xC5\xBF", "\xE2\x84\xAA", "\xCE\xA3", "\xCF\x83", "\xCF\x82", "\xC4\xB0",
    "\xC4\xB1", "\xC7\x84", "\xC7\x85", "\xC7\x86", "\xC3\x84", "\xC3\xA4", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8",
    "\xF0\x9E\xA4\x80", "\xF0\x9E\xA4\xA2", "\xF0\x90\xB2\x80", "\xF0\x90\xB3\x80", "\xEE\x80\x80", "\xEF\xBF\xBD",
    "\xEF\xBF\xBF", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xC2\xA0", "\xC2\x85", "\xE3\x80\x80", "\xE2\x80\xA8",
    "\xE2\x80\xAF", "\xE1\xA0\x8E", "\xE2\x80\x8B", "\xEF\xBB\xBF", "\xCC\x81", "\xE2\x84\xA6", "\x80", "\xBF",
    "\xC0\xAF", "\xC1\x81", "\xE0\x80\x80", "\xE0\x9F\xBF", "\xE2\x82", "\xED\xA0\x80", "\xED\xBF\xBF",
    "\xF0\x80\x80\x80", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xFE", "\xFF", "\xF0\x9F\x98", "\xF0\x9F", "\xC3"};

// Every piece alone and beside every other, then seeded random strings of pieces and of
// raw bytes.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts{""};
    for (const std::string& a : pieces) {
        texts.push_back(a);
        for (const std::string& b : pieces)
            texts.push_back(a + b);
    }
    std::mt19937 random(34);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 8);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = count(random); n > 0; --n)
            text += pieces[piece(random)];
        texts.push_back(text);
        std::string raw;
        for (int n = count(random); n > 0; --n)
            raw += char(byte(random));
        texts.push_back(raw);
    }
    return texts;
}

TEST(TextRules, EveryCharacterIsFoldedJudgedAndDecomposedAsQtDoes)
{
    std::vector<char32_t> differing;
    int newer = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        // Built from its units: Qt's UTF-32 reading would drop U+FEFF as a byte-order mark.
        const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        const QString one = QChar::requiresSurrogates(c) ? QString(pair, 2) : QString(QChar(char16_t(c)));
        const QString decomposed = one.normalized(QString::NormalizationForm_KD);
        std::u32string qtBare;
        for (const char32_t part : Points(decomposed))
            if (!QChar::isMark(part))
                qtBare += part;
        const std::u32string form = unicode::Decomposed(c);
        std::u32string bare;
        std::copy_if(form.begin(), form.end(), std::back_inserter(bare),
                     [](char32_t part) { return !unicode::IsMark(part); });
        const bool same = unicode::FoldCase(c) == QChar::toCaseFolded(c)
            && unicode::CaseFolded(std::u32string(1, c)) == Points(one.toCaseFolded())
            && unicode::IsMark(c) == QChar::isMark(c) && unicode::IsSpace(c) == QChar::isSpace(c)
            && form == Points(decomposed) && bare == qtBare;
        if (same)
            continue;
        // Qt's tables are Unicode 14, ICU's Unicode 15: a character the newer version
        // added is unassigned in the older and may differ; nothing else may. With Qt 6.4
        // and ICU 72 these are 104 of the 4489 added characters: 42 new marks and 62 new
        // letters with a compatibility decomposition (U+1E030 to U+1E06D and U+1E08F).
        UVersionInfo age;
        u_charAge(UChar32(c), age);
        if (QChar::unicodeVersion(c) == QChar::Unicode_Unassigned && age[0] > 14)
            ++newer;
        else
            differing.push_back(c);
    }
    std::string listed;
    for (std::size_t i = 0; i < std::min<std::size_t>(differing.size(), 20); ++i)
        listed += " U+" + QString::number(uint(differing[i]), 16).toUpper().toStdString();
    EXPECT_TRUE(differing.empty()) << differing.size() << " characters differ:" << listed;
    RecordProperty("differing_new_in_unicode_15", newer);
}

TEST(TextRules, BytesAreDecodedTrimmedAndFoldedAsQtDoes)
{
    for (const std::string& bytes : Texts()) {
        const QString qt = ToQt(bytes);
        const std::u16string text = unicode::Utf16(bytes);
        ASSERT_EQ(text, Units(qt)) << Hex(bytes);
        EXPECT_EQ(unicode::CodePoints(text), Points(qt)) << Hex(bytes);
        EXPECT_EQ(unicode::Utf8(text), qt.toStdString()) << Hex(bytes);
        EXPECT_EQ(unicode::Trimmed(text), Units(qt.trimmed())) << Hex(bytes);
        EXPECT_EQ(unicode::CaseFolded(unicode::CodePoints(text)), Points(qt.toCaseFolded())) << Hex(bytes);
        // Valid UTF-8 is what comes back from Qt as it went in; an ASCII letter in front
        // keeps Qt from dropping a byte-order mark, which is valid UTF-8 all the same.
        const QByteArray marked = QByteArray("a") + QByteArray(bytes.data(), qsizetype(bytes.size()));
        EXPECT_EQ(unicode::IsUtf8(bytes), QString::fromUtf8(marked).toUtf8() == marked) << Hex(bytes);
    }
}

TEST(TextRules, TextsCompareSortAndContainAsQtDoes)
{
    const std::vector<std::string> texts = Texts();
    std::mt19937 random(35);
    std::uniform_int_distribution<std::size_t> any(0, texts.size() - 1);
    int found = 0;
    for (int i = 0; i < 40000; ++i) {
        const std::string& a = texts[any(random)];
        // Half the parts are taken from the text itself in another letter case, so that
        // many are found; the others are mostly not.
        const QString qa = ToQt(a);
        std::uniform_int_distribution<qsizetype> at(0, qa.size());
        const qsizetype from = at(random);
        const QString piece = qa.mid(from, std::uniform_int_distribution<qsizetype>(0, qa.size() - from)(random));
        const std::string b = i % 2 ? texts[any(random)] : (i % 4 ? piece.toUpper() : piece.toLower()).toStdString();
        const QString qb = ToQt(b);
        const std::u16string ua = unicode::Utf16(a);
        const std::u16string ub = unicode::Utf16(b);
        ASSERT_EQ(Sign(unicode::CompareIgnoringCase(ua, ub)), Sign(qa.compare(qb, Qt::CaseInsensitive)))
            << Hex(a) << "| " << Hex(b);
        const bool contains = qa.contains(qb, Qt::CaseInsensitive);
        ASSERT_EQ(unicode::ContainsIgnoringCase(ua, ub), contains) << Hex(a) << "| " << Hex(b);
        found += contains;
        EXPECT_EQ(unicode::CompareIgnoringCase(unicode::Trimmed(ua), unicode::Trimmed(ub)) == 0,
                  qa.trimmed().compare(qb.trimmed(), Qt::CaseInsensitive) == 0)
            << Hex(a) << "| " << Hex(b);
    }
    EXPECT_GT(found, 10000); // the searches are not all misses

    // Long texts, which Qt searches by another algorithm (Boyer-Moore, past 500 units),
    // with parts long and short.
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    int foundLong = 0;
    for (int i = 0; i < 400; ++i) {
        std::string a;
        while (a.size() < 1500)
            a += pieces[piece(random)];
        const QString qa = ToQt(a);
        const qsizetype length = std::uniform_int_distribution<qsizetype>(6, i % 4 ? 40 : 400)(random);
        const qsizetype from = std::uniform_int_distribution<qsizetype>(0, qa.size() - length)(random);
        const QString part = qa.mid(from, length);
        const std::string b = (i % 3 == 0 ? part : i % 3 == 1 ? part.toUpper() : part.toLower() + "x").toStdString();
        const bool contains = qa.contains(ToQt(b), Qt::CaseInsensitive);
        ASSERT_EQ(unicode::ContainsIgnoringCase(unicode::Utf16(a), unicode::Utf16(b)), contains)
            << Hex(a) << "| " << Hex(b);
        foundLong += contains;
    }
    EXPECT_GT(foundLong, 100);

    // The order of a list sorted by name, letter case aside and stably.
    std::vector<std::string> sample;
    for (int i = 0; i < 3000; ++i)
        sample.push_back(texts[any(random)]);
    std::vector<std::size_t> ours(sample.size());
    std::iota(ours.begin(), ours.end(), 0);
    std::vector<std::size_t> qts = ours;
    std::stable_sort(ours.begin(), ours.end(), [&](std::size_t x, std::size_t y) {
        return unicode::CompareIgnoringCase(unicode::Utf16(sample[x]), unicode::Utf16(sample[y])) < 0;
    });
    std::stable_sort(qts.begin(), qts.end(), [&](std::size_t x, std::size_t y) {
        return ToQt(sample[x]).compare(ToQt(sample[y]), Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(ours, qts);
}

} // namespace
