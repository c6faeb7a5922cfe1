/*
 * Checks the pamati text helpers: digraphs such as "sh" turned into Latvian letters, numbers
 * printed plain or with a blank where a minus would stand, text read leniently as a number, and
 * half-to-even rounding into the 16-bit range, either checked or held at its ends. The printers
 * and the lenient reader are also tested as a pair, with each printed number reading back to
 * itself.
 */
#include "pamati.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

using namespace pamati;

// ---- Latvian letters ----

struct PairCase {
    const char* pair;
    const char* letter;
};

// Twelve pairs in three spellings each: lowercase, capitalised and all capitals. A lowercase first
// letter with a capital second, as in "aA", is no pair.
const PairCase kAllPairs[] = {
    {"aa", "ā"}, {"Aa", "Ā"}, {"AA", "Ā"}, {"ee", "ē"}, {"Ee", "Ē"}, {"EE", "Ē"},
    {"uu", "ū"}, {"Uu", "Ū"}, {"UU", "Ū"}, {"ii", "ī"}, {"Ii", "Ī"}, {"II", "Ī"},
    {"nj", "ņ"}, {"Nj", "Ņ"}, {"NJ", "Ņ"}, {"ch", "č"}, {"Ch", "Č"}, {"CH", "Č"},
    {"lj", "ļ"}, {"Lj", "Ļ"}, {"LJ", "Ļ"}, {"rj", "ŗ"}, {"Rj", "Ŗ"}, {"RJ", "Ŗ"},
    {"kj", "ķ"}, {"Kj", "Ķ"}, {"KJ", "Ķ"}, {"gj", "ģ"}, {"Gj", "Ģ"}, {"GJ", "Ģ"},
    {"sh", "š"}, {"Sh", "Š"}, {"SH", "Š"}, {"zh", "ž"}, {"Zh", "Ž"}, {"ZH", "Ž"},
};

TEST(DigraphToLetter, AllThirtySixPairs) {
    for (const PairCase& c : kAllPairs) {
        EXPECT_EQ(DigraphToLetter(c.pair), c.letter) << c.pair;
        EXPECT_EQ(ConvertDigraphs(c.pair), c.letter) << c.pair;
    }
}

// DigraphToLetter converts only a whole two-letter text that is a pair; a single letter, an empty
// text or three letters such as "aaa" come back as given.
TEST(DigraphToLetter, OtherTextsComeBackUnchanged) {
    for (const char* text : {"aA", "sH", "nJ", "zH", "ah", "eh", "ss", "ja", "a", "", "aaa", "a "})
        EXPECT_EQ(DigraphToLetter(text), text) << text;
}

TEST(ConvertDigraphs, ScansGreedilyFromTheLeft) {
    // The scan takes the leftmost pair first and resumes after it, so "aaa" gives "āa" and "shh"
    // gives "šh"; "eh" in "Problehmas" is no pair.
    const PairCase cases[] = {
        {"", ""},
        {"a", "a"},
        {"aa", "ā"},
        {"taa", "tā"},
        {"aaa", "āa"},
        {"aaaa", "āā"},
        {"Jaa", "Jā"},
        {"aA", "aA"},
        {"aAa", "aĀ"},  // the second letter of a non-pair starts the next pair
        {"Shodien", "Šodien"},
        {"zinjas", "ziņas"},
        {"shh", "šh"},
        {"Problehmas", "Problehmas"},
        {"SHIS LAIKS", "ŠIS LAIKS"},
        {"Ko tu dari???", "Ko tu dari???"},
        {"ā aa", "ā ā"},  // letters already there pass through
    };
    for (const PairCase& c : cases) EXPECT_EQ(ConvertDigraphs(c.pair), c.letter) << c.pair;
}

// ---- Numbers as text ----

TEST(NumberText, PlainAndBlankForms) {
    struct Case {
        double value;
        const char* plain;
        const char* blank;
    };
    // Only non-negative values gain the leading blank, since the blank stands where a minus would,
    // and minus zero prints as " 0". Up to 15 significant digits are kept. 1E+15 and 1E-05 use the
    // exponent form with a signed two-digit exponent, while 0.0001 does not. Infinity and NaN
    // print as "0".
    const Case cases[] = {
        {0, "0", " 0"},
        {-0.0, "0", " 0"},
        {1, "1", " 1"},
        {17, "17", " 17"},
        {-3, "-3", "-3"},
        {0.5, "0.5", " 0.5"},
        {-0.5, "-0.5", "-0.5"},
        {0.1 + 0.2, "0.3", " 0.3"},  // 15 significant digits
        {32767, "32767", " 32767"},
        {-32768, "-32768", "-32768"},
        {123456789012345.0, "123456789012345", " 123456789012345"},
        {1e15, "1E+15", " 1E+15"},
        {1e-5, "1E-05", " 1E-05"},
        {0.0001, "0.0001", " 0.0001"},
        {std::numeric_limits<double>::infinity(), "0", " 0"},
        {std::numeric_limits<double>::quiet_NaN(), "0", " 0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlainNumberText(c.value), c.plain) << c.plain;
        EXPECT_EQ(BlankNumberText(c.value), c.blank) << c.plain;
    }
}

TEST(NumberText, ReadsBackToTheSameNumber) {
    // Each value listed reads back exactly from either form, because LenientNumber skips the blank
    // of the second.
    for (double v : {0.0, 1.0, -3.0, 0.5, -0.25, 12345.678, 1e15, -1e-5, 32767.0}) {
        EXPECT_EQ(LenientNumber(PlainNumberText(v)), v) << v;
        EXPECT_EQ(LenientNumber(BlankNumberText(v)), v) << v;
    }
}

TEST(LenientNumber, Rules) {
    struct Case {
        std::string text;
        double value;
    };
    // The reader takes the number at the start and ignores what follows. Blanks, tabs and line
    // feeds are skipped even inside the number, and one sign is allowed. E or D starts an exponent
    // only when digits follow. &H and &O read hexadecimal and octal with no sign before them, and
    // "&HFFFF" stays positive. Results beyond the double range are held at DBL_MAX, while ones too
    // small become 0.
    const Case cases[] = {
        {" 80", 80},
        {"80abc", 80},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"1 2 3", 123},  // blanks, tabs and line feeds count nowhere
        {"\t-\n5", -5},
        {"1\r2", 1},  // a carriage return is no blank
        {"+5", 5},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {".5", 0.5},
        {"-.5", -0.5},
        {"5.", 5},
        {"1.2.3", 1.2},
        {"007", 7},
        {"1E3", 1000},
        {"1e3", 1000},
        {"1D2", 100},
        {"1d2", 100},
        {"2.5E-1", 0.25},
        {"1E+2x", 100},
        {"1 E 2", 100},
        {"1E", 1},
        {"1E+", 1},
        {"1Ex", 1},
        {"1,5", 1},  // the decimal point is always "."
        {";5", 0},
        {"&H1F", 31},
        {"&hff", 255},
        {"&HFFFF", 65535},
        {"&H4000", 16384},
        {"&O17", 15},
        {"&o8", 0},
        {"&H", 0},
        {"&Hxyz", 0},
        {"&", 0},
        {"&X12", 0},
        {"-&H10", 0},
        {"1E400", DBL_MAX},
        {"-1E400", -DBL_MAX},
        {"1E-400", 0},
        {"0.0000001E-400", 0},
        {"1E99999999999999999999999", DBL_MAX},
        // Hexadecimal and octal numbers beyond the range are held like decimal ones.
        {"&H" + std::string(300, 'F'), DBL_MAX},
        {"&O" + std::string(400, '7'), DBL_MAX},
        {"&H1" + std::string(256, '0'), DBL_MAX},  // 16^256 is just beyond
        {"&H1" + std::string(256, '0') + "x", DBL_MAX},
        {"&H1" + std::string(255, '0'), 0x1p1020},  // 16^255 is still within
        {"&H" + std::string(2000, '0') + "1", 1},  // leading zeros are no size
    };
    for (const Case& c : cases) EXPECT_EQ(LenientNumber(c.text), c.value) << '"' << c.text << '"';
    // Minus zero reads as zero without the sign bit.
    EXPECT_FALSE(std::signbit(LenientNumber("-0")));
}

TEST(WholeNumber, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double value;
        double rounded;
    };
    // Exact halves go to the even neighbour in both directions, 2.5 to 2 and -3.5 to -4; values
    // that are already whole, even 1e300, come back unchanged.
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2},
        {-0.5, 0}, {2.4999, 2}, {2.6, 3}, {-2.6, -3}, {7, 7}, {1e300, 1e300},
    };
    for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
}

TEST(WholeNumber, RangeIsChecked) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double value;
        std::optional<std::int16_t> checked;
        std::int16_t held;
    };
    // TryWholeNumber gives nothing when the rounded value leaves -32768..32767 or is NaN;
    // WholeNumber holds such values at the nearer end and NaN at 0.
    const Case cases[] = {
        {2.5, 2, 2},
        {3.5, 4, 4},
        {-7.2, -7, -7},
        {32767, 32767, 32767},
        {32767.4, 32767, 32767},
        {32767.5, std::nullopt, 32767},  // rounds to 32768
        {-32768, -32768, -32768},
        {-32768.5, -32768, -32768},  // -32768 is the even neighbour
        {-32769, std::nullopt, -32768},
        {40000, std::nullopt, 32767},
        {-40000, std::nullopt, -32768},
        {inf, std::nullopt, 32767},
        {-inf, std::nullopt, -32768},
        {nan, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TryWholeNumber(c.value), c.checked) << c.value;
        EXPECT_EQ(WholeNumber(c.value), c.held) << c.value;
    }
}

TEST(WholeNumber, FromText) {
    // Reads leniently, then rounds and holds: "2.5" gives 2, "40000" is held at 32767, and
    // "-1E400" is held first at -DBL_MAX and then at -32768.
    EXPECT_EQ(LenientWholeNumber(" 80"), 80);
    EXPECT_EQ(LenientWholeNumber("2.5"), 2);
    EXPECT_EQ(LenientWholeNumber("abc"), 0);
    EXPECT_EQ(LenientWholeNumber("40000"), 32767);
    EXPECT_EQ(LenientWholeNumber("-1E400"), -32768);
}

}  // namespace
