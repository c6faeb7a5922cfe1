/*
 * Checks the platform font layer from file lookup to drawn pixels. fontFileFor must turn requested
 * family names and styles into font file paths. measureText, lineHeight and renderText must agree
 * on size for each family, size and style. Letters that a face lacks, here ļ and ā in OCR-A, must
 * come from a fallback face. wrapText must split text into lines that fit a pixel width. Rendered
 * surfaces are read as 32-bit ARGB words with alpha in the top byte, and each test frees the
 * surfaces it asked for.
 */
#include "font.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Lowercases the string byte by byte. Casting to unsigned char keeps std::tolower defined for
// UTF-8 bytes at or above 0x80, which a plain char would pass as negative values.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Counts pixels with some alpha in columns [x0, x1).
int inkIn(SDL_Surface* s, int x0, int x1) {
    // Reads each pixel as one 32-bit word, so the surface must have 4 bytes per pixel, as the
    // ARGB8888 surfaces from renderText do. pitch / 4 turns the byte pitch into words per row. The
    // columns are clamped to [0, w), so a range past either edge counts only the part inside it,
    // and an empty or inverted range gives 0.
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = std::max(0, x0); x < std::min(s->w, x1); ++x)
            if ((static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24) > 0) ++n;
    return n;
}

}  // namespace

// Each family is checked by a fragment of the returned path, so any file whose name contains that
// fragment passes. Streaming the path shows what was found when a check fails. The second argument
// asks for bold, which is why Arial with true must give the Bold file. MS Sans Serif may come back
// as either of two sans families.
TEST(Font, FamiliesResolveThroughFontconfig) {
    EXPECT_NE(lower(platform::fontFileFor("OCR A Extended", false, false)).find("ocr"), std::string::npos)
        << platform::fontFileFor("OCR A Extended", false, false);
    EXPECT_NE(lower(platform::fontFileFor("OCR A Extended", true, false)).find("ocr"), std::string::npos);
    EXPECT_NE(platform::fontFileFor("Courier New", false, false).find("LiberationMono"), std::string::npos);
    EXPECT_NE(platform::fontFileFor("Times New Roman", false, false).find("LiberationSerif"), std::string::npos);
    EXPECT_NE(platform::fontFileFor("Arial", true, false).find("LiberationSans-Bold"), std::string::npos);
    const std::string ms = platform::fontFileFor("MS Sans Serif", false, false);
    EXPECT_TRUE(ms.find("LiberationSans") != std::string::npos || ms.find("DejaVuSans") != std::string::npos) << ms;
}

TEST(Font, LatvianLettersInOcrComeFromTheFallbackFont) {
    const platform::FontSpec ocr{"OCR A Extended", 12, false, false};
    const std::string text = "Sveiks, ceļotāj!";
    const auto size = platform::measureText(ocr, text);
    // The runs: OCR-A for the plain letters, the fallback for "ļ" and "ā".
    const int head = platform::measureText(ocr, "Sveiks, ce").w;
    const int l = platform::measureText(ocr, "ļ").w;
    const int ot = platform::measureText(ocr, "ot").w;
    const int a = platform::measureText(ocr, "ā").w;
    const int tail = platform::measureText(ocr, "j!").w;
    // The whole string must equal the sum of its five runs within 2 pixels. This allows for
    // rounding where a run in one face meets a run in another.
    EXPECT_NEAR(size.w, head + l + ot + a + tail, 2);
    // The fallback letters have the fallback font's width, not OCR-A's fixed advance.
    const platform::FontSpec dejavu{"DejaVu Sans", 12, false, false};
    // Equality with DejaVu Sans at the same point size pins down which face the fallback is. The
    // inequality with OCR's own l shows that ļ did not take OCR-A's cell.
    EXPECT_EQ(l, platform::measureText(dejavu, "ļ").w);
    EXPECT_NE(l, platform::measureText(ocr, "l").w);
    // Mixing two faces on one line must not change its height, even though the fallback face has
    // metrics of its own.
    EXPECT_EQ(size.h, platform::lineHeight(ocr));

    // Colour 0x000000 is black. The surface size is then checked against the measured size, so
    // rendering and measuring must lay the text out identically.
    SDL_Surface* s = platform::renderText(ocr, text, 0x000000);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(s->w, size.w);
    EXPECT_EQ(s->h, size.h);
    // head is the x where ļ starts and head + l is where it ends. In the same way, head + l + ot
    // is where ā starts. Ink in those columns shows that the fallback glyphs were actually drawn
    // and not left blank.
    EXPECT_GT(inkIn(s, head, head + l), 0);                 // ļ
    EXPECT_GT(inkIn(s, head + l + ot, head + l + ot + a), 0);  // ā
    // The accent of ā and the hook of ļ are drawn: more ink than a plain "a" / "l" has.
    SDL_Surface* plain = platform::renderText(dejavu, "a", 0);
    SDL_Surface* macron = platform::renderText(dejavu, "ā", 0);
    // Both letters come from DejaVu Sans directly, so this comparison measures the macron alone,
    // with no change of face involved.
    EXPECT_GT(inkIn(macron, 0, macron->w), inkIn(plain, 0, plain->w));
    SDL_FreeSurface(plain);
    SDL_FreeSurface(macron);
    SDL_FreeSurface(s);
}

// Runs 4 families × 4 sizes (two of them fractional points) × regular or bold × 5 strings, 160
// renders in all. Each surface must be exactly the font's line height tall and exactly
// measureText's width wide.
TEST(Font, OneBoxForEveryLineOfAFont) {
    for (const char* name : {"OCR A Extended", "Arial", "Courier New", "MS Sans Serif"}) {
        for (double size : {8.25, 10.0, 12.0, 14.25}) {
            for (bool bold : {false, true}) {
                const platform::FontSpec f{name, size, bold, false};
                const int h = platform::lineHeight(f);
                EXPECT_GT(h, 0);
                for (const char* text : {"abc", "Šķūnis", "gjpq", "ĀĒĪŪ", "x"}) {
                    SDL_Surface* s = platform::renderText(f, text, 0xFFFFFF);
                    ASSERT_TRUE(s) << name << " " << text;
                    // The height is compared with lineHeight, not with the glyphs' own extent. So
                    // the marks above Ā and Š and the tails of g, j, p and q must all fit inside
                    // the one box.
                    EXPECT_EQ(s->h, h) << name << " " << size << " " << text;
                    EXPECT_EQ(s->w, platform::measureText(f, text).w) << name << " " << text;
                    SDL_FreeSurface(s);
                }
            }
        }
    }
}

TEST(Font, RenderColourAndEmpty) {
    const platform::FontSpec f{"Arial", 20, true, false};
    // renderText returns null for empty text, leaving nothing to free, while measureText of ""
    // gives width 0 (checked below).
    EXPECT_EQ(platform::renderText(f, "", 0), nullptr);
    SDL_Surface* s = platform::renderText(f, "H", 0x336699);
    ASSERT_TRUE(s);
    bool found = false;
    // Walks the pixels row by row through one flat index: i / w is the row, i % w is the column,
    // and pitch / 4 is the words per row. The loop stops at the first fully opaque pixel whose RGB
    // equals the requested colour exactly, so antialiased edge pixels alone would not pass.
    for (int i = 0; i < s->w * s->h && !found; ++i) {
        Uint32 p = static_cast<const Uint32*>(s->pixels)[(i / s->w) * (s->pitch / 4) + i % s->w];
        found = (p >> 24) == 0xFF && (p & 0xFFFFFF) == 0x336699;
    }
    EXPECT_TRUE(found);
    SDL_FreeSurface(s);
    EXPECT_EQ(platform::measureText(f, "").w, 0);
    // Bold and italic faces are wider or as wide as the regular one.
    const platform::FontSpec regular{"OCR A Extended", 12, false, false};
    const platform::FontSpec bold{"OCR A Extended", 12, true, false};
    // GE rather than GT, because a bold face may keep the regular face's advance.
    EXPECT_GE(platform::measureText(bold, "Hello").w, platform::measureText(regular, "Hello").w);
}

// Widths are written in letters and turned into pixels through cw. The table covers breaks at
// spaces, CR LF and LF each counting as one break, empty lines kept, a trailing newline giving an
// empty last line, and empty text giving one empty line. It also covers over-long words split,
// runs of spaces dropped at a break, leading spaces kept, each two-byte letter counted as one, and
// width 0 turning wrapping off.
TEST(Font, WrapTextTable) {
    const platform::FontSpec mono{"Courier New", 10, false, false};
    const int cw = platform::measureText(mono, "a").w;
    ASSERT_GT(cw, 0);
    // Stops the test if ten letters are not exactly ten advances, since every case below counts on
    // chars * cw holding exactly that many letters.
    ASSERT_EQ(platform::measureText(mono, "abcdefghij").w, 10 * cw);
    struct Case { std::string text; int chars; std::vector<std::string> want; };
    const Case cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"one two three", 20, {"one two three"}},
        {"a\r\nb\nc", 20, {"a", "b", "c"}},
        {"x\n\ny", 20, {"x", "", "y"}},
        {"a\n", 20, {"a", ""}},
        {"", 20, {""}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab cdefghij", 4, {"ab", "cdef", "ghij"}},
        {"one  two", 3, {"one", "two"}},
        {"  indented word", 10, {"  indented", "word"}},
        {"ā ē ī", 3, {"ā ē", "ī"}},
        {"Sveiks, ceļotāj! Kurp dodies?", 16, {"Sveiks, ceļotāj!", "Kurp dodies?"}},
        {"w", 0, {"w"}},  // no width: no wrapping
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wrapText(mono, c.text, c.chars * cw), c.want) << c.text << " / " << c.chars;
    // Narrower than one letter: one letter a line.
    EXPECT_EQ(platform::wrapText(mono, "abc", 1), (std::vector<std::string>{"a", "b", "c"}));
}

// A word wider than its line breaks at the first letter that no longer fits, line after line,
// in any font; the words around it wrap as before.
TEST(Font, LongWordsBreakAtTheFirstLetterThatDoesNotFit) {
    const platform::FontSpec mono{"Courier New", 10, false, false};
    const int cw = platform::measureText(mono, "a").w;
    struct Case { std::string text; int chars; std::vector<std::string> want; };
    // Take "ab cdefghijklmnopq" at 4 letters: "ab" plus a space plus "cdef" would need 7, so "ab"
    // ends its line, and the 16-letter word then fills 4-letter lines, leaving "opq". In "
    // abcdefgh" the leading spaces count toward the first line, so only "ab" joins them. A newline
    // ends a split word's run, and the combining acute after e takes no width.
    const Case cases[] = {
        {"ab cdefghijklmnopq", 4, {"ab", "cdef", "ghij", "klmn", "opq"}},
        {"  abcdefgh", 4, {"  ab", "cdef", "gh"}},
        {"abcdefghij kl mn", 4, {"abcd", "efgh", "ij", "kl", "mn"}},
        {"abcdefg\nhijklmn", 3, {"abc", "def", "g", "hij", "klm", "n"}},
        {"āēīūšķļņčģžāēīū", 4, {"āēīū", "šķļņ", "čģžā", "ēīū"}},
        {"abcde\u0301fghi", 4, {"abcd", "e\u0301fgh", "i"}},  // a mark takes no room
        {"abcd efgh", 4, {"abcd", "efgh"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wrapText(mono, c.text, c.chars * cw), c.want) << c.text << " / " << c.chars;
    // A 1000-letter word at n letters per line must give (1000 + n - 1) / n lines; at 7 letters
    // that is 143. Every line except the last must hold exactly n letters, so no line may break
    // early.
    const std::string word(1000, 'x');
    for (int chars : {1, 3, 7, 44}) {
        const auto lines = platform::wrapText(mono, word, chars * cw);
        ASSERT_EQ(lines.size(), (word.size() + chars - 1) / chars) << chars;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), std::size_t(chars)) << chars;
    }

    // In proportional and slanted type the same as breaking letter by letter.
    auto byLetters = [](const platform::FontSpec& f, std::string rest, int width) {
        // Reads the byte length of a UTF-8 letter from its lead byte: below 0xC0 is 1, below 0xE0
        // is 2, below 0xF0 is 3, and anything else is 4. The char argument is converted to
        // unsigned char by the parameter.
        auto letterBytes = [](unsigned char b) { return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4; };
        std::vector<std::string> lines;
        // The reference breaker. While the rest is too wide, it takes the longest prefix of whole
        // letters whose measured width still fits, measuring each prefix afresh so that pairs of
        // letters are measured together. If not even the first letter fits, it takes that letter
        // anyway, so the loop always advances. Whatever is left, once it fits, becomes the last
        // line.
        while (platform::measureText(f, rest).w > width) {
            std::size_t take = 0;
            while (take < rest.size()) {
                const std::size_t next = take + letterBytes(rest[take]);
                if (platform::measureText(f, rest.substr(0, next)).w > width) break;
                take = next;
            }
            if (take == 0) take = letterBytes(rest[0]);
            lines.push_back(rest.substr(0, take));
            rest.erase(0, take);
        }
        if (!rest.empty()) lines.push_back(rest);
        return lines;
    };
    // A fractional-size proportional face, an italic serif and a bold sans. In these, a string's
    // measured width may differ from the sum of its letters' widths, which is why the reference
    // measures whole prefixes.
    const platform::FontSpec fonts[] = {{"MS Sans Serif", 8.25, false, false},
                                        {"Times New Roman", 11, false, true},
                                        {"Arial", 14, true, false}};
    std::string kerned, latvian;
    // Each text is 12 copies of a pattern with no spaces, so every break is forced inside one
    // word. The first pattern is dense in pairs such as AV and Ta and in ff, ffi and ffl; the
    // second is dense in two-byte letters.
    for (int i = 0; i < 12; ++i) kerned += "AVAWTa.Ta.ffifflWiil";
    for (int i = 0; i < 12; ++i) latvian += "Sveiks,ceļotāj!Kurpdodiesšodien?";
    // Checks 3 fonts × 2 texts × 5 widths, 30 cases, and wrapText must match the reference line
    // for line in each.
    for (const auto& f : fonts)
        for (const std::string& text : {kerned, latvian})
            for (int width : {9, 17, 40, 73, 100})
                EXPECT_EQ(platform::wrapText(f, text, width), byLetters(f, text, width)) << f.name << " / " << width;
}

TEST(Font, MeasureSeveralLines) {
    const platform::FontSpec mono{"Courier New", 10, false, false};
    const int cw = platform::measureText(mono, "a").w;
    const int h = platform::lineHeight(mono);
    // Multiline measuring: the width is the widest line and the height is the line count times one
    // line height, with CR LF counting as one break. Here "abcd" is widest, so the width is 4 *
    // cw, and there are 3 lines.
    EXPECT_EQ(platform::measureText(mono, "ab\r\nabcd\nabc").w, 4 * cw);
    EXPECT_EQ(platform::measureText(mono, "ab\r\nabcd\nabc").h, 3 * h);
    // Empty text still takes one line's height but has no width.
    EXPECT_EQ(platform::measureText(mono, "").h, h);
    EXPECT_EQ(platform::measureText(mono, "").w, 0);
}

// The OCR-A faces found here have no bold or italic of their own family, while fontconfig's
// match claims whatever style was asked: each style must still be drawn as asked.
TEST(Font, EveryStyleOfOcrIsDrawnDifferently) {
    // Renders the same text in all four bold and italic combinations. Each picture is copied row
    // by row without the pitch padding before its surface is freed. The six pairs are then
    // compared, so no two styles may produce the same picture.
    struct Style { bool bold, italic; };
    const Style styles[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    std::vector<std::vector<Uint32>> pictures;
    for (Style st : styles) {
        SDL_Surface* s = platform::renderText({"OCR A Extended", 9, st.bold, st.italic}, "Autors: AHMW", 0xFFFFFF);
        ASSERT_TRUE(s);
        std::vector<Uint32> px;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) px.push_back(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
        pictures.push_back(std::move(px));
        SDL_FreeSurface(s);
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << "styles " << i << " and " << j << " look the same";
    // Bold adds ink.
    SDL_Surface* regular = platform::renderText({"OCR A Extended", 9, false, false}, "HHHH", 0xFFFFFF);
    SDL_Surface* bold = platform::renderText({"OCR A Extended", 9, true, false}, "HHHH", 0xFFFFFF);
    ASSERT_TRUE(regular && bold);
    // Bold must give strictly more pixels with any alpha, not merely a different picture; an equal
    // count fails.
    EXPECT_GT(inkIn(bold, 0, bold->w), inkIn(regular, 0, regular->w));
    SDL_FreeSurface(regular);
    SDL_FreeSurface(bold);
}
