#pragma once
// Fonts by name through fontconfig, with a fallback font for letters the chosen font lacks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

struct FontSpec {
    std::string name = "MS Sans Serif";
    double size = 8.25;  // points, measured at 96 dots per inch
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec&) const = default;
};

// Font file that fontconfig gives for a family name ("OCR A Extended" finds OCR-A).
std::string fontFileFor(std::string_view family, bool bold, bool italic);

// Text size in pixels (UTF-8), with fallback letters measured in the fallback font.
// Text with line breaks ("\r\n", "\n", "\r") measures its widest line and all its lines'
// height; empty text is 0 wide and one line high. Every line of a FontSpec has the same
// height (lineHeight) and baseline, whichever letters it holds.
struct TextSize { int w = 0, h = 0; };
TextSize measureText(const FontSpec& font, std::string_view utf8);
int lineHeight(const FontSpec& font);

// Renders one line of UTF-8 text in a colour (0xRRGGBB) onto a new ARGB8888 surface with a clear
// background (blended: alpha holds the coverage), lineHeight(font) high and as wide as
// measureText gives for the line; line breaks and control characters are left out, tabs drawn
// as blanks. nullptr for empty text. The caller frees it.
SDL_Surface* renderText(const FontSpec& font, std::string_view utf8, std::uint32_t rgb);

// Splits text into lines that fit maxWidth pixels: breaks at blanks (dropping the blanks at a
// break), keeps explicit line breaks ("\r\n", "\n", "\r"; an empty paragraph is an empty line),
// and breaks a word wider than maxWidth between letters. "" gives one empty line; maxWidth <= 0
// wraps only at the explicit line breaks.
std::vector<std::string> wrapText(const FontSpec& font, std::string_view utf8, int maxWidth);

}  // namespace platform
