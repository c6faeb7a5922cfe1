#pragma once
// What the show needs of its drawing surface: picture loading, fill, plain, stretched and
// alpha-blended pictures with a transparent colour, text on a clear background, and the flip.
#include <cstdint>
#include <optional>
#include <string>

namespace intro {

// Colours as the show keeps them: red in the low byte ($BBGGRR).
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;

constexpr TColor RGB(int r, int g, int b) {
    return static_cast<TColor>(r & 0xFF) | static_cast<TColor>(g & 0xFF) << 8 |
           static_cast<TColor>(b & 0xFF) << 16;
}
constexpr int GetRValue(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

struct TextFont {
    std::string name;
    int size = 8;  // points at 96 dots per inch
    bool bold = false;
    bool italic = false;
    bool operator==(const TextFont&) const = default;
};

// A loaded picture: the backend's handle and its size in pixels.
struct PictureHandle {
    int id = -1;
    int width = 0;
    int height = 0;
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int width() const = 0;   // the display's size while the show runs
    virtual int height() const = 0;
    virtual bool canDraw() const = 0;
    // A picture from a data path or a built-in one; nullopt when it cannot be read.
    virtual std::optional<PictureHandle> loadPicture(const std::string& file,
                                                     std::optional<TColor> transparent) = 0;
    virtual std::optional<PictureHandle> loadDesignPicture(const std::string& name,
                                                           std::optional<TColor> transparent) = 0;
    virtual void fill(TColor color) = 0;
    virtual void draw(const PictureHandle& pic, int x, int y) = 0;
    // Right and bottom are exclusive.
    virtual void stretchDraw(const PictureHandle& pic, int left, int top, int right, int bottom) = 0;
    virtual void drawAlpha(const PictureHandle& pic, int left, int top, int right, int bottom,
                           int alpha) = 0;
    virtual void textOut(int x, int y, const std::string& text, const TextFont& font, TColor color) = 0;
    virtual void flip() = 0;
};

}  // namespace intro
