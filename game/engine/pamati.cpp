/*
 * Holds the reset of the game-wide variables, the Latvian letter-pair conversion, UTF-8 letter
 * measuring and cutting, and the rules for numbers as text. One table of letter pairs serves both
 * DigraphToLetter and ConvertDigraphs. LetterBytes is the single UTF-8 rule, and CutToBytes
 * depends on it. Reading runs from LenientNumber through RoundHalfEven into WholeNumber or
 * TryWholeNumber, and writing goes through PlainNumberText, which BlankNumberText builds on.
 */
#include "pamati.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace pamati {

void resetGameWideVariables() {
    // Pointers let each string be cleared in place; a text variable left out of this list would
    // keep its value from one test case to the next.
    for (std::string* text :
         {&indexFileName, &saveFilePath, &saveCopyFilePath, &mainDataFilePath, &creaturesFilePath,
          &chestsFilePath, &dialogueFilePath, &itemsFilePath, &activeView, &requestedView,
          &fieldId, &fieldKind, &chestName, &passageTarget, &passageKey, &talkPartner,
          &currentOpponent, &actingItem, &targetItem})
        text->clear();
    readingSpeed = 0;
}

// ---- Latvian letters ----

namespace {

struct LetterPairs {
    // Two letters plus the terminating zero of the string literal.
    char lower[3];  // "aa"; the capitalised form is the same with the first letter upper-case
    const char* smallLetter;
    const char* capitalLetter;
};

// In the order DigraphToLetter tests them.
constexpr LetterPairs kLetterPairs[] = {
    {"aa", "\u0101", "\u0100"}, {"ee", "\u0113", "\u0112"}, {"uu", "\u016B", "\u016A"},
    {"ii", "\u012B", "\u012A"}, {"nj", "\u0146", "\u0145"}, {"ch", "\u010D", "\u010C"},
    {"lj", "\u013C", "\u013B"}, {"rj", "\u0157", "\u0156"}, {"kj", "\u0137", "\u0136"},
    {"gj", "\u0123", "\u0122"}, {"sh", "\u0161", "\u0160"}, {"zh", "\u017E", "\u017D"},
};

// Valid only for lower-case ASCII letters, which every letter in the table is.
constexpr char upper(char c) { return static_cast<char>(c - 'a' + 'A'); }

// The letter for the pair a, b, or nullptr when they are no letter pair.
const char* letterFor(char a, char b) {
    // Each pair matches at most one table entry, so the order decides nothing here. A mixed form
    // such as "sH" matches none of the three tests and gives nullptr.
    for (const LetterPairs& p : kLetterPairs) {
        if (a == p.lower[0] && b == p.lower[1]) return p.smallLetter;
        if (a == upper(p.lower[0]) && b == p.lower[1]) return p.capitalLetter;
        if (a == upper(p.lower[0]) && b == upper(p.lower[1])) return p.capitalLetter;
    }
    return nullptr;
}

}  // namespace

// Only exactly two characters are looked up, so "a" or "aaa" come back as they are.
std::string DigraphToLetter(std::string_view pair) {
    if (pair.size() == 2)
        if (const char* letter = letterFor(pair[0], pair[1])) return letter;
    return std::string(pair);
}

std::string ConvertDigraphs(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 2);
    std::size_t i = 0;
    // A pair once taken cannot start another pair: "aaa" becomes the letter for "aa" followed by a
    // plain "a".
    while (i + 1 < text.size()) {
        if (const char* letter = letterFor(text[i], text[i + 1])) {
            result += letter;
            i += 2;
        } else {
            result += text[i];
            i += 1;
        }
    }
    // The scan stops one byte short of the end, so an odd last byte is copied here.
    if (i < text.size()) result += text[i];
    return result;
}

std::size_t LetterBytes(std::string_view text) {
    if (text.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(text[0]);
    std::size_t extra = 0;
    // The second byte's range narrows for E0 and F0, which rejects overlong forms, for ED, which
    // rejects surrogates, and for F4, which rejects anything above U+10FFFF. For example, E0 80 80
    // gives 1.
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 < 0x80) return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) extra = 1;
    else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        // C0, C1, F5 to FF and stray continuation bytes each count as one letter.
        return 1;
    }
    // A sequence cut short by the end of the text counts its lead byte alone.
    if (text.size() <= extra) return 1;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 1;
    }
    return extra + 1;
}

std::string_view CutToBytes(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // A letter is at most four bytes: one that the cut would split starts at most three back.
    for (std::size_t back = 1; back <= 3 && back <= maxBytes; ++back) {
        const std::size_t at = maxBytes - back;
        // Example with maxBytes 5 and a two-byte letter at offset 4: back 1 gives at 4 and a
        // length of 2, which is more than 1, so the cut falls at 4. A two-byte letter at offset 3
        // ends at 5, fits, and is kept.
        if (LetterBytes(text.substr(at)) > back) return text.substr(0, at);
    }
    return text.substr(0, maxBytes);
}

// ---- Numbers as text ----

std::string PlainNumberText(double value) {
    if (!std::isfinite(value) || value == 0) return "0";  // also folds -0 into "0"
    char buffer[40];
    // %.15G removes trailing zeros and switches to exponent form for exponents below -4 or from 15
    // up. For example, 0.1+0.2 gives "0.3" and 1e15 gives "1E+15". The longest result, near 22
    // characters, fits in the buffer.
    std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return buffer;
}

std::string BlankNumberText(double value) {
    std::string text = PlainNumberText(value);
    // PlainNumberText always returns at least one character, so front() has a character to read.
    if (text.front() != '-') text.insert(text.begin(), ' ');
    return text;
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int digitValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is at least any base passed in, so the digit loop stops on this character.
    return 99;
}

// Held at the largest finite double, as a decimal number beyond the range is.
double readBaseDigits(std::string_view digits, int base) {
    constexpr double largest = std::numeric_limits<double>::max();
    double value = 0;
    for (char c : digits) {
        int d = digitValue(c);
        // Reading stops at the first character that is no digit of the base: "&H1G" reads 1, and
        // "&O8" reads 0.
        if (d >= base) break;
        // value * base + d exceeds largest exactly when value exceeds (largest - d) / base, so the
        // test comes before the multiply can overflow.
        if (value > (largest - d) / base) return largest;
        value = value * base + d;
    }
    return value;
}

// Exponent digits as a number that saturates instead of overflowing.
long long saturatingDecimal(std::string_view digits) {
    long long value = 0;
    for (char c : digits) {
        // Beyond 10^12, more digits change nothing, because such an exponent already decides
        // between largest and 0.
        if (value > 1'000'000'000'000LL) return value;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

double LenientNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    // CR is not removed, so "5\r" reads 5 only because reading stops at the CR. "1 2" reads 12.
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') s += c;

    if (s.size() >= 2 && s[0] == '&') {
        char prefix = s[1];
        if (prefix == 'H' || prefix == 'h') return readBaseDigits(std::string_view(s).substr(2), 16);
        if (prefix == 'O' || prefix == 'o') return readBaseDigits(std::string_view(s).substr(2), 8);
        // An "&" before any other character reads 0.
        return 0;
    }

    std::size_t i = 0;
    const std::size_t n = s.size();
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';

    const std::size_t intStart = i;
    while (i < n && isDigit(s[i])) ++i;
    std::string_view intDigits(s.data() + intStart, i - intStart);
    std::string_view fracDigits;
    if (i < n && s[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < n && isDigit(s[i])) ++i;
        fracDigits = std::string_view(s.data() + fracStart, i - fracStart);
    }
    // A bare sign, a lone "." or text with no leading digit reads 0.
    if (intDigits.empty() && fracDigits.empty()) return 0;

    bool exponentNegative = false;
    std::string_view expDigits;
    if (i < n && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        bool expNeg = false;
        if (j < n && (s[j] == '+' || s[j] == '-')) expNeg = s[j++] == '-';
        const std::size_t expStart = j;
        while (j < n && isDigit(s[j])) ++j;
        if (j > expStart) {  // "1E" and "1E+" stop before the letter
            exponentNegative = expNeg;
            expDigits = std::string_view(s.data() + expStart, j - expStart);
        }
    }

    std::string number;
    number.reserve(intDigits.size() + fracDigits.size() + expDigits.size() + 4);
    // The number is rebuilt as digits, point, digits and exponent for from_chars, so ".5" and "5."
    // both get two parts. For example, "-.5D2" becomes "0.5e2", which gives 50 and then -50.
    number.append(intDigits.empty() ? "0" : intDigits);
    number += '.';
    number.append(fracDigits.empty() ? "0" : fracDigits);
    if (!expDigits.empty()) {
        number += 'e';
        if (exponentNegative) number += '-';
        number.append(expDigits);
    }

    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    (void)end;
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: decide by the decimal exponent of the first
        // significant digit.
        std::string digits = std::string(intDigits) + std::string(fracDigits);
        std::size_t first = digits.find_first_not_of('0');
        long long exponent = saturatingDecimal(expDigits);
        if (exponentNegative) exponent = -exponent;
        // The exponent of the first significant digit. "123E400" gives 3-1-0+400 = 402, so
        // largest. "0.001E-400" (digits "0001", first 3) gives 1-1-3-400 = -403, so 0.
        long long magnitude =
            static_cast<long long>(intDigits.size()) - 1 - static_cast<long long>(first) + exponent;
        value = (first != std::string::npos && magnitude > 0) ? std::numeric_limits<double>::max()
                                                              : 0.0;
    } else if (ec != std::errc()) {
        value = 0;
    }
    // Returning 0 here keeps "-0" from reading as negative zero.
    if (value == 0) return 0;
    return negative ? -value : value;
}

double RoundHalfEven(double value) {
    double whole = std::floor(value);
    double rest = value - whole;
    // fmod keeps the sign, so any odd whole gives a nonzero result: -2.5 has floor -3, which is
    // odd, so it becomes -2. For an infinity, rest is NaN, both tests fail and the infinity passes
    // through.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return whole;
}

std::optional<std::int16_t> TryWholeNumber(double value) {
    if (std::isnan(value)) return std::nullopt;
    double rounded = RoundHalfEven(value);
    // The range is checked after rounding: 32767.5 rounds up to 32768, because 32767 is odd, and
    // is rejected.
    if (rounded < -32768.0 || rounded > 32767.0) return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

std::int16_t WholeNumber(double value) {
    if (std::isnan(value)) return 0;
    double rounded = RoundHalfEven(value);
    // Infinities land here or on the next line, at the nearer limit.
    if (rounded < -32768.0) return -32768;
    if (rounded > 32767.0) return 32767;
    return static_cast<std::int16_t>(rounded);
}

std::int16_t LenientWholeNumber(std::string_view text) { return WholeNumber(LenientNumber(text)); }

}  // namespace pamati
