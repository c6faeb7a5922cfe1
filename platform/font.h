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
struct TextSize { int w = 0, h = 0; };
TextSize measureText(const FontSpec& font, std::string_view utf8);
int lineHeight(const FontSpec& font);

// Renders one line of UTF-8 text in a colour (0xRRGGBB) onto a new ARGB surface with a clear
// background; nullptr for empty text. The caller frees it.
SDL_Surface* renderText(const FontSpec& font, std::string_view utf8, std::uint32_t rgb);

// Splits text into lines that fit maxWidth pixels (word wrap; explicit line breaks kept).
std::vector<std::string> wrapText(const FontSpec& font, std::string_view utf8, int maxWidth);

}  // namespace platform
