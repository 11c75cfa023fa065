// The end of a model that names its impedance or voice-coil variant, against the regular
// expression (PCRE through Qt) that describes it.

#include "cli/db/NameRules.h"

#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

std::size_t ByExpression(const std::string& text)
{
    static const QRegularExpression suffix(
        R"((\([^()]*\d[^()]*\)|[-/_ ]?\d+([.,]\d+)?\s*-?(ohms?|r)|[/-]\d{1,2}|[-_ ]?(dvc|svc|d|s)\d{1,2})$)",
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = suffix.match(QString::fromLatin1(text.data(), qsizetype(text.size())));
    return match.hasMatch() ? std::size_t(match.capturedLength(0)) : 0;
}

TEST(NameRules, TheImpedanceSuffixIsTheExpressionsMatch)
{
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"W 12 (4-ohm)", 7},  {"X (2Ohm)", 6},      {"Y 8 Ohm", 6},        {"Z4R", 2},         {"A/4", 2},
        {"B-8", 2},           {"CD4", 2},           {"E-SVC2", 5},         {"F_3,2ohms", 8},   {"G 4 -OHM", 7},
        {"H 4- ohm", 0},      {"I/123", 0},         {"J(4))", 0},          {"K (a)", 0},       {"L4 ohm\n", 5},
        {"M4 ohm\n\n", 0},    {"N4\tohm", 5},       {"O4\xA0ohm", 0},      {"P12.5r", 5},      {"Q1.r", 0},
        {"R-dvc12", 6},       {"S dv2", 0},         {"T svc123", 0},       {"", 0},            {"8ohm", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ImpedanceSuffixLength(c.text), c.length) << c.text;
        EXPECT_EQ(ByExpression(c.text), c.length) << c.text;
    }

    // Seeded random ends of names made of what the expression speaks of, and of Latin-1
    // letters whose case or class might confuse a hand-made match.
    const std::vector<std::string> pieces = {"(", ")", "0", "4", "12", "-", "/", "_", " ", "\t", "\n", "\x0B",
                                             ".", ",", "ohm", "OHMS", "Ohm", "s", "r", "R", "dvc", "SVC", "d",
                                             "D", "S", "x", "\xB5", "\xE9", "\xDF", "\xA0", "\x85", "\xD3"};
    std::mt19937 random(34);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(0, 9);
    int matched = 0;
    for (int i = 0; i < 100000; ++i) {
        std::string text;
        for (int n = count(random); n > 0; --n)
            text += pieces[piece(random)];
        const std::size_t expected = ByExpression(text);
        ASSERT_EQ(ImpedanceSuffixLength(text), expected) << '"' << text << '"';
        matched += expected > 0;
    }
    EXPECT_GT(matched, 1000); // the comparison is not only over texts without a suffix
}

} // namespace
