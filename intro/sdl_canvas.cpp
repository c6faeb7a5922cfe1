/*
 * Composes each frame on an 800 x 600 ARGB8888 surface in memory and hands it to a presenter at
 * the flip. A picture is kept as its encoded bytes, decoded when a frame draws it, and let go with
 * its stretched copies at the flip after a frame that did not. Stretched copies are made by
 * nearest pixel and cached per size. Text is rendered once in white per font and string, and each
 * frame blends its coverage in the wanted colour. A picture's handle is its index in the order it
 * was added.
 */
#include "sdl_canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "font.h"

namespace intro {

namespace {

// TColor keeps red in the low byte, but ARGB8888 keeps it in bits 16 to 23, so the channels swap
// and alpha is made opaque: clRed 0x0000FF becomes 0xFFFF0000.
std::uint32_t ToArgb(TColor c) {
    return 0xFF000000u | static_cast<std::uint32_t>(GetRValue(c)) << 16 |
           static_cast<std::uint32_t>(GetGValue(c)) << 8 | static_cast<std::uint32_t>(GetBValue(c));
}

// Rows are addressed through the byte pitch, which can exceed four bytes per pixel, with y times
// pitch done in ptrdiff_t.
std::uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch);
}

// src x a / 255 + dst x (255 - a) / 255, per channel.
std::uint32_t Blend(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
    // Integer blend that truncates: a source channel of 255 over 0 at a = 128 gives 255·128/255 =
    // 128; the result is always opaque.
    const std::uint32_t na = 255 - a;
    std::uint32_t r = (((src >> 16) & 0xFF) * a + ((dst >> 16) & 0xFF) * na) / 255;
    std::uint32_t g = (((src >> 8) & 0xFF) * a + ((dst >> 8) & 0xFF) * na) / 255;
    std::uint32_t b = ((src & 0xFF) * a + (dst & 0xFF) * na) / 255;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

struct Clip {
    int sx, sy, dx, dy, w, h;
};

// The part of a w x h picture at (x, y) that lies on the frame; empty w or h when none.
Clip ClipTo(int x, int y, int w, int h, int fw, int fh) {
    // A 100-wide picture at x = −30 gives sx = 30, dx = 0, w = 70; at x = 750 on 800 it gives w =
    // 50. Off the frame, w or h turns zero or negative, and the loops that use it then do nothing.
    Clip c{0, 0, x, y, w, h};
    if (c.dx < 0) {
        c.sx = -c.dx;
        c.w += c.dx;
        c.dx = 0;
    }
    if (c.dy < 0) {
        c.sy = -c.dy;
        c.h += c.dy;
        c.dy = 0;
    }
    c.w = std::min(c.w, fw - c.dx);
    c.h = std::min(c.h, fh - c.dy);
    return c;
}

}  // namespace

// Throws with SDL's message when the frame cannot be made; it starts opaque black.
SdlCanvas::SdlCanvas() {
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame_) throw std::runtime_error(std::string("intro: no frame surface: ") + SDL_GetError());
    SDL_FillRect(frame_, nullptr, 0xFF000000u);
}

SdlCanvas::~SdlCanvas() {
    for (Item& item : items_) release(item);
    for (auto& [key, s] : texts_) SDL_FreeSurface(s);
    SDL_FreeSurface(frame_);
}

// The decode here only checks the bytes: its pixels are dropped, so the item holds just the
// encoded bytes until a frame draws it. Only ARGB8888 is taken, since the blitting reads pixels as
// 32-bit ARGB.
std::optional<PictureHandle> SdlCanvas::add(Item item, std::optional<TColor> transparent) {
    // Decoded once here, so bytes that cannot be are no picture from the start.
    const platform::PicturePtr picture = platform::DecodePicture(item.encoded(), item.name);
    SDL_Surface* s = picture->surface();
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return std::nullopt;
    if (transparent) {
        // Alpha is masked off, so the key compares colour only; a pixel with zero alpha counts as
        // transparent too, and the scan stops at the first match.
        item.key = ToArgb(*transparent) & 0xFFFFFFu;
        // A picture without the transparent colour is copied row by row.
        for (int y = 0; y < s->h && !item.keyed; ++y) {
            const std::uint32_t* row = Row(s, y);
            for (int x = 0; x < s->w; ++x)
                if ((row[x] & 0xFFFFFFu) == item.key || (row[x] >> 24) == 0) {
                    item.keyed = true;
                    break;
                }
        }
    }
    PictureHandle handle{static_cast<int>(items_.size()), s->w, s->h};
    items_.push_back(std::move(item));
    return handle;
}

// Only PictureError, from reading or decoding, is caught and reported; it gives nullopt.
std::optional<PictureHandle> SdlCanvas::loadPicture(const std::string& file, std::optional<TColor> transparent) {
    try {
        Item item;
        item.file = platform::ReadPictureFile(file);
        item.name = file;
        return add(std::move(item), transparent);
    } catch (const platform::PictureError& e) {
        std::cerr << "intro: " << e.what() << "\n";
        return std::nullopt;
    }
}

std::optional<PictureHandle> SdlCanvas::loadDesignPicture(const std::string& name,
                                                          std::optional<TColor> transparent) {
    try {
        // Built in as PNG files named after the list item.
        Item item;
        item.builtIn = platform::ResourcePictureBytes(name + ".png");
        item.name = name + ".png";
        return add(std::move(item), transparent);
    } catch (const platform::PictureError& e) {
        std::cerr << "intro: " << e.what() << "\n";
        return std::nullopt;
    }
}

// Marks the item drawn so the next flip keeps it. A failed decode clears the bytes, so encoded()
// is empty, no later frame retries, and nullptr means nothing is drawn.
SDL_Surface* SdlCanvas::pixels(Item& item) {
    item.drawn = true;
    if (!item.picture && !item.encoded().empty()) {
        try {
            item.picture = platform::DecodePicture(item.encoded(), item.name);
        } catch (const platform::PictureError& e) {
            // Decoded once already; only a lack of memory gets here. Said once, then no picture.
            std::cerr << "intro: " << e.what() << "\n";
            item.file.clear();
            item.builtIn = {};
        }
    }
    return item.picture ? item.picture->surface() : nullptr;
}

// Frees the decoded pixels and every stretched copy but keeps the encoded bytes, so a later draw
// can decode again.
void SdlCanvas::release(Item& item) {
    for (auto& [size, s] : item.scaled) SDL_FreeSurface(s);
    item.scaled.clear();
    item.picture.reset();
}

int SdlCanvas::decodedPictures() const {
    return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const Item& i) { return i.picture != nullptr; }));
}

void SdlCanvas::fill(TColor color) { SDL_FillRect(frame_, nullptr, ToArgb(color)); }

// A non-positive alpha draws nothing, and one above 255 is capped. An unkeyed opaque picture is
// copied row by row; otherwise transparent pixels are skipped and the rest copied or blended at
// the one alpha given, ignoring the source's own alpha.
void SdlCanvas::blit(const Item& item, SDL_Surface* src, int x, int y, int alpha) {
    if (alpha <= 0) return;
    Clip c = ClipTo(x, y, src->w, src->h, Width, Height);
    if (c.w <= 0 || c.h <= 0) return;
    const auto a = static_cast<std::uint32_t>(std::min(alpha, 255));
    for (int row = 0; row < c.h; ++row) {
        const std::uint32_t* s = Row(src, c.sy + row) + c.sx;
        std::uint32_t* d = Row(frame_, c.dy + row) + c.dx;
        if (!item.keyed && a == 255) {
            for (int i = 0; i < c.w; ++i) d[i] = s[i] | 0xFF000000u;
            continue;
        }
        for (int i = 0; i < c.w; ++i) {
            const std::uint32_t p = s[i];
            if (item.keyed && ((p & 0xFFFFFFu) == item.key || (p >> 24) == 0)) continue;
            d[i] = a == 255 ? (p | 0xFF000000u) : Blend(p, d[i], a);
        }
    }
}

// Source row is y·srcH/h in long long: a 400-wide picture drawn 800 wide reads column 799·400/800
// = 399 for x = 799. A failed surface gives nullptr and nothing is drawn.
SDL_Surface* SdlCanvas::sized(Item& item, int w, int h) {
    SDL_Surface* src = pixels(item);
    if (!src || (w == src->w && h == src->h)) return src;
    auto it = item.scaled.find({w, h});
    if (it != item.scaled.end()) return it->second;
    // Nearest pixel, so the transparent colour stays exact; made once per size.
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* s = Row(src, static_cast<int>(static_cast<long long>(y) * src->h / h));
        std::uint32_t* d = Row(out, y);
        for (int x = 0; x < w; ++x) d[x] = s[static_cast<long long>(x) * src->w / w];
    }
    item.scaled.emplace(std::pair{w, h}, out);
    return out;
}

void SdlCanvas::draw(const PictureHandle& pic, int x, int y) {
    if (pic.id < 0 || pic.id >= static_cast<int>(items_.size())) return;
    Item& item = items_[pic.id];
    if (SDL_Surface* src = pixels(item)) blit(item, src, x, y, 255);
}

void SdlCanvas::stretchDraw(const PictureHandle& pic, int left, int top, int right, int bottom) {
    drawAlpha(pic, left, top, right, bottom, 255);
}

void SdlCanvas::drawAlpha(const PictureHandle& pic, int left, int top, int right, int bottom, int alpha) {
    if (pic.id < 0 || pic.id >= static_cast<int>(items_.size())) return;
    const int w = right - left, h = bottom - top;
    // Empty sizes and sizes over four frames each way are ignored, which caps a cached copy at
    // 3200 x 2400 pixels.
    if (w <= 0 || h <= 0 || w > 4 * Width || h > 4 * Height) return;
    Item& item = items_[pic.id];
    if (SDL_Surface* src = sized(item, w, h)) blit(item, src, left, top, alpha);
}

// A failed render gives nullptr, and it is reported only the first time for each font name.
SDL_Surface* SdlCanvas::render(const TextFont& font, const std::string& text) {
    platform::FontSpec spec{font.name, static_cast<double>(font.size), font.bold, font.italic};
    try {
        return renderText_(spec, text, 0xFFFFFF);
    } catch (const std::exception& e) {
        // No usable font (none installed, a damaged file): the text is passed over, kept as
        // nothing drawn so it is not tried at every frame, and said once for its font.
        if (failedFonts_.insert(font.name).second)
            std::cerr << "intro: texts in font \"" << font.name << "\" cannot be drawn and are passed over: "
                      << e.what() << "\n";
        return nullptr;
    }
}

// Colour is not in the key because the text is kept white. Past 512 entries the whole cache is
// freed before adding, and failures are cached as nullptr so they are not retried.
void SdlCanvas::textOut(int x, int y, const std::string& text, const TextFont& font, TColor color) {
    if (text.empty()) return;
    auto key = std::make_tuple(font.name, font.size, font.bold, font.italic, text);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        // Rendered once in white; its coverage is what a frame blends in the text's colour.
        if (texts_.size() > 512) {
            for (auto& [k, s] : texts_) SDL_FreeSurface(s);
            texts_.clear();
        }
        it = texts_.emplace(key, render(font, text)).first;
    }
    SDL_Surface* s = it->second;
    if (!s) return;
    Clip c = ClipTo(x, y, s->w, s->h, Width, Height);
    const std::uint32_t colour = ToArgb(color);
    for (int row = 0; row < c.h; ++row) {
        const std::uint32_t* src = Row(s, c.sy + row) + c.sx;
        std::uint32_t* d = Row(frame_, c.dy + row) + c.dx;
        for (int i = 0; i < c.w; ++i) {
            // The rendered pixel's alpha is the coverage: full coverage writes the colour
            // outright, and partial coverage blends it over the frame.
            const std::uint32_t a = src[i] >> 24;
            if (a == 0) continue;
            d[i] = a == 255 ? colour : Blend(colour, d[i], a);
        }
    }
}

// After presenting, pictures not drawn since the last flip are released and every drawn flag is
// reset; a picture skipped for a single frame is decoded again at its next draw.
void SdlCanvas::flip() {
    if (present_) present_(frame_);
    for (Item& item : items_) {
        if (!item.drawn) release(item);
        item.drawn = false;
    }
}

}  // namespace intro
