/*
 * Draws the forms layer into an SDL renderer. render clears the screen, then draws each visible
 * form in z-order: its background and picture, then its controls. Each container passes its own
 * controls a clip rectangle cut down to its box. The open message box is drawn last, on top.
 * Painter wraps the drawing calls and gets its textures from one RenderCache per renderer; that
 * cache must be swept once at the start of each frame so it can tell which pictures the last frame
 * drew. layoutMsgBox is the single source of message box geometry: drawMsgBox draws from it and
 * msgBoxButtonAt hit-tests against it. renderScreen and saveScreenshot run the same drawing on a
 * temporary software renderer.
 */
#include "forms_render.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <tuple>
#include <unordered_map>

namespace forms {
namespace {

// The most text textures kept at once; when a new one is added past this, the least recently used
// is destroyed.
constexpr std::size_t kTextCacheLimit = 512;
constexpr std::size_t kKeptPictures = 8;  // textures of pictures no longer shown, kept for a return
// Colours as 0xRRGGBB, the layout Painter::colour reads and toRgb returns.
constexpr std::uint32_t kFaceGrey = 0xC0C0C0, kShadow = 0x808080, kWhite = 0xFFFFFF, kBlack = 0x000000;
constexpr std::uint32_t kNavy = 0x000080;

// Twips to pixels, rounding down also for negative positions so edges stay put.
int px(int twips) {
    // Example: -1 twips gives -((1 + TwipsPerPixel - 1) / TwipsPerPixel) = -1, where plain
    // division would give 0 and pull a left edge one pixel right.
    return twips >= 0 ? twips / TwipsPerPixel : -((-twips + TwipsPerPixel - 1) / TwipsPerPixel);
}

// An uploaded texture and its pixel size; a default one (tex null) means nothing could be made,
// and every drawing call then draws nothing.
struct Texture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool opaque = false;  // every pixel covers what is beneath
};

// Textures belong to one renderer. Pictures by their pixels: handles loaded from one file share
// one surface, so a view entered again finds the texture of its last visit. An entry holds a
// reference to its surface, so the address names those pixels alone while it lives. Besides
// the pictures of the last frame, the textures of the kKeptPictures drawn most recently are
// kept, older ones freed. Texts by font, text and colour, least recently used first out.
class RenderCache {
public:
    explicit RenderCache(SDL_Renderer* r) : r_(r) {}
    ~RenderCache() { clear(); }
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;

    void clear() {
        for (auto& [s, e] : pics_) drop(e);
        pics_.clear();
        for (auto& [k, t] : lru_) destroy(t);
        lru_.clear();
        texts_.clear();
    }

    // A new frame begins: of the pictures the last frame did not draw, the textures of those
    // drawn longest ago beyond the kept ones are freed.
    void sweep() {
        // Entries drawn in the last frame have usedAt == frame_ - 1 after this increment, so only
        // entries with usedAt + 1 < frame_ are candidates for freeing. Example: the frame becomes
        // 10 and 11 pictures were last drawn at frame 8 or before; the 3 with the smallest usedAt
        // are freed and 8 stay.
        ++frame_;
        std::vector<std::pair<std::uint64_t, const SDL_Surface*>> old;
        for (const auto& [s, e] : pics_)
            if (e.usedAt + 1 < frame_) old.emplace_back(e.usedAt, s);
        if (old.size() <= kKeptPictures) return;
        // Sorting the pairs puts the oldest usedAt first; ties fall back to the surface address.
        std::sort(old.begin(), old.end());
        for (std::size_t i = 0; i + kKeptPictures < old.size(); ++i) {
            auto it = pics_.find(old[i].second);
            drop(it->second);
            pics_.erase(it);
        }
    }

    // Looks the picture up by its surface address; a hit marks it as drawn in this frame. A miss
    // uploads the surface and records it with a reference of its own. A null picture or a failed
    // upload gives an empty Texture that is not cached, so the next call tries again.
    Texture picture(const PicturePtr& pic) {
        SDL_Surface* s = pic ? pic->surface() : nullptr;
        if (!s) return {};
        auto it = pics_.find(s);
        if (it != pics_.end()) {
            it->second.usedAt = frame_;
            return it->second.t;
        }
        // Every picture has an alpha channel; a photograph's is opaque throughout, and copied
        // without blending, in the window's own format (the same bytes, the alpha byte unread),
        // it draws several times faster in software.
        Texture t{nullptr, s->w, s->h, opaque(s)};
        // The fast path is taken only for an opaque ARGB8888 surface on a renderer that lists
        // RGB888 among its texture formats; if the texture cannot be created or filled it is
        // destroyed, and the general upload below runs instead.
        if (t.opaque && s->format->format == SDL_PIXELFORMAT_ARGB8888 && takes(SDL_PIXELFORMAT_RGB888)) {
            t.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
            if (t.tex && SDL_UpdateTexture(t.tex, nullptr, s->pixels, s->pitch) != 0) destroy(t);
        }
        if (!t.tex) t.tex = SDL_CreateTextureFromSurface(r_, s);
        if (!t.tex) return {};
        // Without blending, an opaque texture overwrites what is beneath, which is the same result
        // as blending would give for full alpha.
        if (t.opaque) SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
        ++uploads_;
        // Paired with the SDL_FreeSurface in drop: the surface stays alive while the entry exists,
        // so its address cannot be reused by other pixels while it is a key in pics_.
        ++s->refcount;
        pics_.emplace(s, PicEntry{s, t, frame_});
        return t;
    }

    RenderCacheCounts counts() const { return {uploads_, pics_.size()}; }

    // On a hit the entry moves to the front of lru_, so the back is always the least recently
    // used. On a miss the text is rendered through platform::renderText into a surface, uploaded,
    // and the surface is freed. An empty string or a failed render returns an empty Texture and
    // caches nothing.
    Texture text(const FontSpec& font, std::string_view s, std::uint32_t rgb) {
        if (s.empty()) return {};
        TextKey key{font.name, font.size, font.bold, font.italic, std::string(s), rgb};
        auto it = texts_.find(key);
        if (it != texts_.end()) {
            lru_.splice(lru_.begin(), lru_, it->second);
            return it->second->second;
        }
        Texture t;
        if (SDL_Surface* surf = platform::renderText(font, s, rgb)) {
            t = {SDL_CreateTextureFromSurface(r_, surf), surf->w, surf->h};
            SDL_FreeSurface(surf);
        }
        if (!t.tex) return {};
        lru_.emplace_front(key, t);
        texts_.emplace(std::move(key), lru_.begin());
        // At most one entry is over the limit here, so a single eviction from the back restores
        // the bound; texts_ must be erased before pop_back, while the key is still readable.
        if (lru_.size() > kTextCacheLimit) {
            destroy(lru_.back().second);
            texts_.erase(lru_.back().first);
            lru_.pop_back();
        }
        return t;
    }

private:
    using TextKey = std::tuple<std::string, double, bool, bool, std::string, std::uint32_t>;
    struct PicEntry {
        SDL_Surface* surface;  // a reference of our own
        Texture t;
        std::uint64_t usedAt;  // the frame that last drew it
    };
    static void destroy(Texture& t) {
        if (t.tex) SDL_DestroyTexture(t.tex);
        t.tex = nullptr;
    }
    // Asks the renderer for its texture formats on every call; a failed query counts as not
    // supported, so the general upload path is used.
    bool takes(Uint32 format) const {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r_, &info) != 0) return false;
        for (Uint32 i = 0; i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == format) return true;
        return false;
    }
    // A surface without an alpha mask counts as opaque. One that is not 4 bytes per pixel, or
    // cannot be locked, counts as not opaque and is drawn with blending. Otherwise every pixel
    // must have all alpha bits set; the row loop stops after the first row that contains a pixel
    // failing this.
    static bool opaque(SDL_Surface* s) {
        const Uint32 a = s->format->Amask;
        if (a == 0) return true;
        if (s->format->BytesPerPixel != 4 || SDL_LockSurface(s) != 0) return false;
        bool all = true;
        for (int y = 0; all && y < s->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x) all &= (row[x] & a) == a;
        }
        SDL_UnlockSurface(s);
        return all;
    }
    static void drop(PicEntry& e) {
        destroy(e.t);
        SDL_FreeSurface(e.surface);
    }
    SDL_Renderer* r_;
    std::unordered_map<const SDL_Surface*, PicEntry> pics_;
    std::uint64_t frame_ = 0;
    std::size_t uploads_ = 0;
    std::list<std::pair<TextKey, Texture>> lru_;
    // Maps each key to its node in lru_; list iterators stay valid while other nodes are spliced
    // or removed, so these entries stay correct.
    std::map<TextKey, std::list<std::pair<TextKey, Texture>>::iterator> texts_;
};

// Never destroyed: a backend held by the application instance drops its cache while statics
// are being torn down at exit.
std::map<SDL_Renderer*, std::unique_ptr<RenderCache>>& caches() {
    static auto* all = new std::map<SDL_Renderer*, std::unique_ptr<RenderCache>>;
    return *all;
}

// Creates the cache lazily on the first use of a renderer; it lives until dropRenderCache is
// called for that renderer.
RenderCache& cacheFor(SDL_Renderer* r) {
    auto& all = caches();
    auto it = all.find(r);
    if (it == all.end()) it = all.emplace(r, std::make_unique<RenderCache>(r)).first;
    return *it->second;
}

// ---------------------------------------------------------------- drawing primitives

class Painter {
public:
    Painter(SDL_Renderer* r, RenderCache& cache) : r_(r), cache_(cache) {}

    SDL_Renderer* renderer() const { return r_; }
    RenderCache& cache() { return cache_; }

    // False when nothing of the rectangle can be seen (then nothing should be drawn).
    bool clip(const SDL_Rect& rect) {
        // An empty rectangle leaves the renderer's previous clip in place, which is why callers
        // must return when this is false.
        if (rect.w <= 0 || rect.h <= 0) return false;
        SDL_RenderSetClipRect(r_, &rect);
        return true;
    }

    void colour(std::uint32_t rgb) {
        SDL_SetRenderDrawColor(r_, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                               static_cast<Uint8>(rgb), 255);
    }
    void fill(const SDL_Rect& rect, std::uint32_t rgb) {
        colour(rgb);
        SDL_RenderFillRect(r_, &rect);
    }
    void outline(const SDL_Rect& rect, std::uint32_t rgb) {
        colour(rgb);
        SDL_RenderDrawRect(r_, &rect);
    }
    void hline(int x1, int x2, int y, std::uint32_t rgb) {
        colour(rgb);
        SDL_RenderDrawLine(r_, x1, y, x2, y);
    }
    void vline(int x, int y1, int y2, std::uint32_t rgb) {
        colour(rgb);
        SDL_RenderDrawLine(r_, x, y1, x, y2);
    }

    // Widths of 0 or 1 use the plain one-pixel line; wider lines become two triangles built by
    // RenderGeometry.
    void line(int x1, int y1, int x2, int y2, int width, std::uint32_t rgb) {
        if (width <= 1) {
            colour(rgb);
            SDL_RenderDrawLine(r_, x1, y1, x2, y2);
            return;
        }
        // A wide line is a quad around the centre line.
        const float dx = static_cast<float>(x2 - x1), dy = static_cast<float>(y2 - y1);
        const float len = std::sqrt(dx * dx + dy * dy);
        const float half = static_cast<float>(width) / 2.0f;
        float nx = 0, ny = half;
        // (nx, ny) is the unit normal scaled to half the width. A zero-length line keeps the
        // fallback (0, half), which avoids dividing by zero.
        if (len > 0) { nx = -dy / len * half; ny = dx / len * half; }
        const SDL_Color c{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
        // Adding 0.5 puts the quad on pixel centres, matching where the one-pixel lines fall.
        const float ax = static_cast<float>(x1) + 0.5f, ay = static_cast<float>(y1) + 0.5f;
        const float bx = static_cast<float>(x2) + 0.5f, by = static_cast<float>(y2) + 0.5f;
        SDL_Vertex v[4] = {
            {{ax + nx, ay + ny}, c, {0, 0}}, {{ax - nx, ay - ny}, c, {0, 0}},
            {{bx - nx, by - ny}, c, {0, 0}}, {{bx + nx, by + ny}, c, {0, 0}},
        };
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
    }

    // Fills the disc one horizontal span per row, each span half sqrt(r² - dy²) wide, truncated.
    // Example radius 3: the middle row spans cx-3..cx+3, and the top and bottom rows are single
    // pixels.
    void disc(int cx, int cy, int radius, std::uint32_t rgb) {
        colour(rgb);
        for (int dy = -radius; dy <= radius; ++dy) {
            const int half = static_cast<int>(std::sqrt(static_cast<double>(radius * radius - dy * dy)));
            SDL_RenderDrawLine(r_, cx - half, cy + dy, cx + half, cy + dy);
        }
    }

    // True when the picture, drawn unscaled at the rectangle's top left, hides all of it.
    bool covers(const PicturePtr& pic, const SDL_Rect& r) {
        // Used by drawForm to skip the background fill when an opaque picture at least as large as
        // the form hides it; a missing picture gives false.
        const Texture t = cache_.picture(pic);
        return t.tex && t.opaque && t.w >= r.w && t.h >= r.h;
    }

    void picture(const PicturePtr& pic, int x, int y, const SDL_Rect* stretchTo = nullptr) {
        Texture t = cache_.picture(pic);
        if (!t.tex) return;
        // With stretchTo set, x and y are ignored and the whole texture is scaled into that
        // rectangle.
        SDL_Rect dst = stretchTo ? *stretchTo : SDL_Rect{x, y, t.w, t.h};
        SDL_RenderCopy(r_, t.tex, nullptr, &dst);
    }

    // One line of text with its top left at x, y; returns its width.
    int text(const FontSpec& font, std::string_view s, std::uint32_t rgb, int x, int y) {
        Texture t = cache_.text(font, s, rgb);
        if (!t.tex) return 0;
        SDL_Rect dst{x, y, t.w, t.h};
        SDL_RenderCopy(r_, t.tex, nullptr, &dst);
        return t.w;
    }

    // Lines in a rectangle, aligned 0 left, 1 right, 2 centre.
    void textBlock(const FontSpec& font, const std::vector<std::string>& lines, std::uint32_t rgb,
                   const SDL_Rect& rect, int alignment) {
        // Every line, empty or not, moves y down by one line height; drawing stops at the first
        // line whose top is at or below the rectangle's bottom.
        const int lh = platform::lineHeight(font);
        int y = rect.y;
        for (const std::string& l : lines) {
            if (y >= rect.y + rect.h) break;
            if (!l.empty()) {
                const int w = platform::measureText(font, l).w;
                int x = rect.x;
                // Example: rect x 10, width 100, text 40 wide: right alignment puts it at 70,
                // centred at 40. Any other alignment value draws at the left.
                if (alignment == 1) x = rect.x + rect.w - w;
                else if (alignment == 2) x = rect.x + (rect.w - w) / 2;
                text(font, l, rgb, x, y);
            }
            y += lh;
        }
    }

    // One colour on the top and left edges, another on the bottom and right.
    void bevel(const SDL_Rect& r, std::uint32_t topLeft, std::uint32_t bottomRight) {
        // The last pixel column and row are inside the rectangle (x + w - 1), so the edges lie on
        // the rectangle's own border.
        const int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
        hline(r.x, x2, r.y, topLeft);
        vline(r.x, r.y, y2, topLeft);
        hline(r.x, x2, y2, bottomRight);
        vline(x2, r.y, y2, bottomRight);
    }
    // Light top and left, dark bottom and right.
    void raised(const SDL_Rect& r) {
        bevel(r, kWhite, kBlack);
        const int x2 = r.x + r.w - 1, y2 = r.y + r.h - 1;
        // A second, grey line one pixel inside the bottom and right edges deepens the shadow.
        hline(r.x + 1, x2 - 1, y2 - 1, kShadow);
        vline(x2 - 1, r.y + 1, y2 - 1, kShadow);
    }
    void sunken(const SDL_Rect& r) { bevel(r, kShadow, kWhite); }

private:
    SDL_Renderer* r_;
    RenderCache& cache_;
};

bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    return SDL_IntersectRect(&a, &b, &out) == SDL_TRUE;
}

// Lines as the caption gives them: "\r\n", "\n" or "\r" ends one.
std::vector<std::string> explicitLines(std::string_view s) {
    // Example: "a\r\nb\rc" gives "a", "b", "c". A trailing line end gives an empty last line, and
    // an empty string gives one empty line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = s.find_first_of("\r\n", start);
        lines.emplace_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        // "\r\n" is skipped as one line end; a lone "\r" or "\n" ends a line by itself.
        start = end + ((s[end] == '\r' && end + 1 < s.size() && s[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

// ---------------------------------------------------------------- controls

struct FormView {
    const Form& form;
    const Application& app;
    int originX;  // the form's top left in screen twips
    int originY;

    // Each edge is converted on its own, so controls whose twip edges touch also touch in pixels.
    // Example, were there 15 twips per pixel: left 10, width 20 gives px(30) - px(10) = 2 pixels
    // wide, where px(20) would give 1.
    SDL_Rect rectOf(const Control& c) const {
        const int l = originX + c.formLeft(), t = originY + c.formTop();
        const int x = px(l), y = px(t);
        return {x, y, px(l + c.Width) - x, px(t + c.Height) - y};
    }
};

void drawLabel(Painter& p, const Label& c, const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect own;
    if (!intersect(r, clip, own) || !p.clip(own)) return;
    // With any other BackStyle the label is transparent and the form or container shows through.
    if (c.BackStyle == 1) p.fill(r, toRgb(c.BackColor));
    const std::uint32_t fg = c.Enabled ? toRgb(c.ForeColor) : kShadow;
    SDL_Rect inner = r;
    if (c.BorderStyle == 1) {
        p.outline(r, kBlack);
        // A border shrinks the text area by 2 pixels on each side and 1 pixel at the top and
        // bottom, so the text does not touch the outline.
        inner = {r.x + 2, r.y + 1, r.w - 4, r.h - 2};
    }
    // WordWrap wraps to the inner width; otherwise only the caption's own line ends break it, and
    // long lines are cut by the clip.
    const auto lines = c.WordWrap ? platform::wrapText(c.Font, c.Caption, inner.w) : explicitLines(c.Caption);
    p.textBlock(c.Font, lines, fg, inner, c.Alignment);
}

void drawImage(Painter& p, const Image& c, const SDL_Rect& r, const SDL_Rect& clip) {
    // Without Stretch the picture keeps its own size, as the control takes the picture's.
    if (!p.clip(clip)) return;
    if (c.Picture) {
        if (c.Stretch) p.picture(c.Picture, r.x, r.y, &r);
        else p.picture(c.Picture, r.x, r.y);
    }
    if (c.BorderStyle == 1) p.outline(r, kBlack);
}

void drawPictureBox(Painter& p, const PictureBox& c, const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect own;
    // The picture is drawn unscaled at the top left and cut to the box by this clip.
    if (!intersect(r, clip, own) || !p.clip(own)) return;
    p.fill(r, toRgb(c.BackColor));
    p.picture(c.Picture, r.x, r.y);
    if (c.BorderStyle == 1) p.sunken(r);
}

void drawFrame(Painter& p, const Frame& c, const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect own;
    if (!intersect(r, clip, own) || !p.clip(own)) return;
    p.fill(r, toRgb(c.BackColor));
    if (c.BorderStyle == 0) return;  // no border, no caption
    const int lh = platform::lineHeight(c.Font);
    // The border starts half a line down, so the caption sits across its top edge.
    const int top = r.y + lh / 2;
    const SDL_Rect edge{r.x, top, r.w - 1, r.h - (top - r.y) - 1};
    p.outline(edge, kShadow);
    // A grey outline with a white one offset by one pixel gives an etched edge.
    p.outline({edge.x + 1, edge.y + 1, edge.w, edge.h}, kWhite);
    if (!c.Caption.empty()) {
        const int w = platform::measureText(c.Font, c.Caption).w;
        // The caption's background is painted over the border first, so the border is broken
        // behind the caption.
        p.fill({r.x + 6, r.y, w + 4, lh}, toRgb(c.BackColor));
        p.text(c.Font, c.Caption, c.Enabled ? toRgb(c.ForeColor) : kShadow, r.x + 8, r.y);
    }
}

// A sunken white box (list or text box); gives the inner area to draw in, or false when
// nothing of it shows.
bool sunkenBox(Painter& p, std::uint32_t back, const SDL_Rect& r, const SDL_Rect& clip, SDL_Rect& inner) {
    SDL_Rect own;
    if (!intersect(r, clip, own) || !p.clip(own)) return false;
    p.fill(r, toRgb(back));
    p.sunken(r);
    inner = {r.x + 2, r.y + 2, r.w - 4, r.h - 4};
    // The clip is narrowed to the inner area, so list items and text cannot draw over the bevel;
    // false when nothing of the inner area is visible.
    return intersect(inner, own, inner) && p.clip(inner);
}

void drawListBox(Painter& p, const ListBox& c, const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect inner;
    if (!sunkenBox(p, c.BackColor, r, clip, inner)) return;
    const int lh = std::max(1, platform::lineHeight(c.Font));
    const int visible = std::max(1, inner.h / lh);
    // Keep the chosen entry in sight.
    const int first = c.ListIndex >= visible ? c.ListIndex - visible + 1 : 0;
    // The bound first + visible draws one more row, which the clip cuts to the part that fits.
    for (int i = first; i < c.ListCount() && i <= first + visible; ++i) {
        const int y = inner.y + (i - first) * lh;
        std::uint32_t fg = toRgb(c.ForeColor);
        if (i == c.ListIndex) {
            p.fill({inner.x, y, inner.w, lh}, kNavy);
            fg = kWhite;
        }
        p.text(c.Font, c.List(i), fg, inner.x + 1, y);
    }
}

void drawTextBox(Painter& p, const TextBox& c, const SDL_Rect& r, const SDL_Rect& clip, bool focused) {
    SDL_Rect inner;
    if (!sunkenBox(p, c.BackColor, r, clip, inner)) return;
    const int lh = platform::lineHeight(c.Font);
    const int x = inner.x + 1;
    int y = inner.y + 1, w = 0;
    if (!c.MultiLine) {
        // A text longer than the box slides left while it has the focus, so the end shows.
        const int room = inner.w - 3;
        const int full = platform::measureText(c.Font, c.Text).w;
        // Example: room 100, text 130 wide, focused: shift 30, the text starts 30 pixels left of
        // x, w becomes 100, and the caret sits at x + 100 inside the box.
        const int shift = focused && full > room ? full - room : 0;
        w = p.text(c.Font, c.Text, toRgb(c.ForeColor), x - shift, y) - shift;
        // The caret is a vertical line in the text colour, one line high, at the end of the text.
        if (focused) p.vline(x + w, y, y + lh - 1, toRgb(c.ForeColor));
        return;
    }
    const auto lines = c.Lines();
    const int first = c.TopLine();
    bool lastShown = false;
    for (int i = first; i < static_cast<int>(lines.size()); ++i) {
        // y moves down before every line after the first, so after the loop it is still the top of
        // the last line drawn.
        if (i > first) y += lh;
        if (y >= inner.y + inner.h) break;
        w = p.text(c.Font, lines[static_cast<std::size_t>(i)], toRgb(c.ForeColor), x, y);
        // True only when the last line drawn is the text's final line; the caret goes after that
        // line, so it shows only while the end of the text is in view.
        lastShown = i + 1 == static_cast<int>(lines.size());
    }
    if (c.ScrollBarShown()) {
        const SDL_Rect track{inner.x + inner.w - ScrollBarPixels, inner.y, ScrollBarPixels, inner.h};
        p.fill(track, 0xE0E0E0);
        const int n = std::max(1, static_cast<int>(lines.size()));
        // The thumb's top and bottom are proportional to the first line and the last visible line.
        // Example: 20 lines, first 5, 10 visible, track 80 pixels: the thumb spans 20 to 60 pixels
        // down the track, and it is never shorter than 3 pixels.
        const int top = track.y + track.h * first / n;
        const int end = track.y + track.h * std::min(n, first + c.VisibleLines()) / n;
        p.fill({track.x + 1, top, track.w - 2, std::max(3, end - top)}, kShadow);
    }
    if (focused && lastShown) p.vline(x + w, y, y + lh - 1, toRgb(c.ForeColor));
}

void drawButton(Painter& p, const CommandButton& c, const SDL_Rect& r, const SDL_Rect& clip) {
    SDL_Rect own;
    if (!intersect(r, clip, own) || !p.clip(own)) return;
    p.fill(r, toRgb(c.BackColor));
    p.raised(r);
    const auto lines = explicitLines(c.Caption);
    const int lh = platform::lineHeight(c.Font);
    const int h = lh * static_cast<int>(lines.size());
    // The caption block is centred vertically. Example: height 30, two lines of 13 pixels: h is 26
    // and the block starts 2 pixels down.
    SDL_Rect inner{r.x + 2, r.y + (r.h - h) / 2, r.w - 4, h};
    p.textBlock(c.Font, lines, c.Enabled ? toRgb(c.ForeColor) : kShadow, inner, 2);
}

void drawLine(Painter& p, const FormView& v, const forms::Line& c, const SDL_Rect& clip) {
    if (!p.clip(clip)) return;
    // Line endpoints are measured from the container's top left, or from the form's when there is
    // no container; the line has no box of its own, so it is cut only by the clip passed in.
    const int bx = v.originX + (c.Container ? c.Container->formLeft() : 0);
    const int by = v.originY + (c.Container ? c.Container->formTop() : 0);
    p.line(px(bx + c.X1), px(by + c.Y1), px(bx + c.X2), px(by + c.Y2), c.BorderWidth, toRgb(c.BorderColor));
}

void drawControl(Painter& p, const FormView& v, const Control& c, const SDL_Rect& clip) {
    const SDL_Rect r = v.rectOf(c);
    switch (c.kind()) {
        case ControlKind::Label: drawLabel(p, static_cast<const Label&>(c), r, clip); break;
        case ControlKind::Image: drawImage(p, static_cast<const Image&>(c), r, clip); break;
        case ControlKind::PictureBox: drawPictureBox(p, static_cast<const PictureBox&>(c), r, clip); break;
        case ControlKind::Frame: drawFrame(p, static_cast<const Frame&>(c), r, clip); break;
        case ControlKind::ListBox: drawListBox(p, static_cast<const ListBox&>(c), r, clip); break;
        case ControlKind::TextBox:
            drawTextBox(p, static_cast<const TextBox&>(c), r, clip,
                        v.form.focused() == &c && v.app.activeForm() == &v.form);
            break;
        case ControlKind::Line: drawLine(p, v, static_cast<const forms::Line&>(c), clip); break;
        case ControlKind::CommandButton: drawButton(p, static_cast<const CommandButton&>(c), r, clip); break;
    }
}

// The controls of one container, back to front; each container's own controls right after it.
void drawChildren(Painter& p, const FormView& v, const Control* container, const SDL_Rect& clip) {
    // Walks every control of the form at each level and keeps those whose Container is this one.
    // An invisible control is skipped together with every control inside it.
    for (const Control* c : v.form.controls()) {
        if (c->Container != container || !c->Visible) continue;
        drawControl(p, v, *c, clip);
        SDL_Rect inner;
        // A container's own controls are clipped to the overlap of its box and its parent's clip;
        // when there is no overlap they are not drawn at all.
        if (intersect(v.rectOf(*c), clip, inner)) drawChildren(p, v, c, inner);
    }
}

void drawForm(Painter& p, const Application& app, const Form& f) {
    // Each edge is converted on its own, as in rectOf, and the result is in screen pixels.
    const SDL_Rect r{px(f.Left), px(f.Top), px(f.Left + f.Width) - px(f.Left), px(f.Top + f.Height) - px(f.Top)};
    if (!p.clip(r)) return;
    if (!p.covers(f.Picture, r)) p.fill(r, toRgb(f.BackColor));
    p.picture(f.Picture, r.x, r.y);
    // Top-level controls use the form's position in screen twips as their origin, and the form's
    // rectangle as their clip.
    drawChildren(p, FormView{f, app, f.Left, f.Top}, nullptr, r);
}

// ---------------------------------------------------------------- the message box

constexpr int kPad = 12, kTitleH = 18, kIcon = 32, kButtonW = 75, kButtonH = 23, kButtonGap = 6;

// Keeps only the bits of the button flags that choose the icon; layoutMsgBox checks that they lie
// in the vbCritical to vbInformation range before reserving space for one.
int iconStyle(int buttons) { return buttons & 0x70; }

void drawIcon(Painter& p, int style, const SDL_Rect& r) {
    const int cx = r.x + r.w / 2, cy = r.y + r.h / 2, radius = r.w / 2 - 1;
    FontSpec glyph{"DejaVu Sans", 16, true, false};
    auto centred = [&](const char* s, std::uint32_t rgb) {
        const auto size = platform::measureText(glyph, s);
        p.text(glyph, s, rgb, cx - size.w / 2, cy - size.h / 2);
    };
    switch (style) {
        case vbCritical:
            p.disc(cx, cy, radius, 0xD00000);
            p.line(cx - 7, cy - 7, cx + 7, cy + 7, 3, kWhite);
            p.line(cx - 7, cy + 7, cx + 7, cy - 7, 3, kWhite);
            break;
        case vbQuestion:
            p.disc(cx, cy, radius, 0x2050D0);
            centred("?", kWhite);
            break;
        case vbExclamation:
            p.colour(0xF0D000);
            // A triangle that widens linearly from a point at the top. Example: a 32 by 32
            // rectangle gives rows 0 to 29, and the last row's half-width is 29 * 16 / 30 = 15.
            for (int row = 0; row < r.h - 2; ++row) {
                const int half = row * (r.w / 2) / (r.h - 2);
                SDL_RenderDrawLine(p.renderer(), cx - half, r.y + 1 + row, cx + half, r.y + 1 + row);
            }
            centred("!", kBlack);
            break;
        case vbInformation:
            p.disc(cx, cy, radius, 0x2050D0);
            centred("i", kWhite);
            break;
        default: break;
    }
}

void drawMsgBox(Painter& p, const MsgBoxInfo& box, int screenW, int screenH) {
    const MsgBoxLayout l = layoutMsgBox(box, screenW, screenH);
    const FontSpec font = msgBoxFont();
    FontSpec titleFont = font;
    titleFont.bold = true;
    // The clip left by the last form drawn is removed, so the box can overlap any form.
    SDL_RenderSetClipRect(p.renderer(), nullptr);
    p.fill(l.frame, kFaceGrey);
    p.raised(l.frame);
    p.fill(l.titleBar, kNavy);
    // The title text is clipped to the bar; a long title is cut off there.
    if (p.clip(l.titleBar)) {
        const int th = platform::lineHeight(titleFont);
        p.text(titleFont, box.title, kWhite, l.titleBar.x + 4, l.titleBar.y + (l.titleBar.h - th) / 2);
    }
    // Everything after this point stays inside the box's frame.
    if (!p.clip(l.frame)) return;
    if (l.icon.w > 0) drawIcon(p, iconStyle(box.buttons), l.icon);
    p.textBlock(font, l.lines, kBlack, l.text, 0);
    for (std::size_t i = 0; i < l.buttons.size(); ++i) {
        const auto& b = l.buttons[i];
        p.fill(b.rect, kFaceGrey);
        // The first button is the default: a black outline and a bevel set one pixel inside it.
        if (i == 0) {  // the default button has a black edge round it
            p.outline(b.rect, kBlack);
            p.raised({b.rect.x + 1, b.rect.y + 1, b.rect.w - 2, b.rect.h - 2});
        } else {
            p.raised(b.rect);
        }
        const auto size = platform::measureText(font, b.caption);
        p.text(font, b.caption, kBlack, b.rect.x + (b.rect.w - size.w) / 2, b.rect.y + (b.rect.h - size.h) / 2);
    }
}

}  // namespace

// ---------------------------------------------------------------- public

std::uint32_t toRgb(std::uint32_t c) {
    // With the top bit set, the low byte is looked up in a fixed palette, and any byte not listed
    // gives the face grey.
    if (c & 0x80000000u) {
        // System colours, as a classic grey desktop shows them.
        switch (c & 0xFF) {
            case 0x01: return 0x008080;
            case 0x02: case 0x0D: return kNavy;
            case 0x03: case 0x10: case 0x11: return kShadow;
            case 0x05: case 0x09: case 0x0E: case 0x14: return kWhite;
            case 0x06: case 0x07: case 0x08: case 0x12: case 0x17: return kBlack;
            case 0x18: return 0xFFFFE1;
            default: return kFaceGrey;
        }
    }
    // Swaps the low and third bytes. Example: 0x00FF0000 gives 0x0000FF, as 0xRRGGBB.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

FontSpec msgBoxFont() { return FontSpec{"MS Sans Serif", 8.25, false, false}; }

MsgBoxLayout layoutMsgBox(const MsgBoxInfo& box, int screenW, int screenH) {
    MsgBoxLayout l;
    const FontSpec font = msgBoxFont();
    FontSpec titleFont = font;
    titleFont.bold = true;
    l.lineHeight = std::max(1, platform::lineHeight(font));

    // The low three bits choose the buttons: Yes and No, OK and Cancel, or a single OK for any
    // other value. The first button listed is the default one.
    const int kind = box.buttons & 7;
    if (kind == vbYesNo) l.buttons = {{{}, "Yes", vbYes}, {{}, "No", vbNo}};
    else if (kind == vbOKCancel) l.buttons = {{{}, "OK", vbOK}, {{}, "Cancel", vbCancel}};
    else l.buttons = {{{}, "OK", vbOK}};
    // Example: two buttons take 2 * (75 + 6) - 6 = 156 pixels.
    const int buttonsW = static_cast<int>(l.buttons.size()) * (kButtonW + kButtonGap) - kButtonGap;

    const bool hasIcon = iconStyle(box.buttons) >= vbCritical && iconStyle(box.buttons) <= vbInformation;
    const int iconW = hasIcon ? kIcon + kPad : 0;
    // The text width is bounded by three quarters of the screen, at most 560, minus the icon and
    // the padding, but never less than 100. Example: a screen 640 wide with an icon gives 480 - 44
    // - 24 = 412.
    const int maxText = std::max(100, std::min(screenW * 3 / 4, 560) - iconW - 2 * kPad);
    l.lines = platform::wrapText(font, box.prompt, maxText);
    int textW = 0;
    for (const auto& s : l.lines) textW = std::max(textW, platform::measureText(font, s).w);
    const int textH = l.lineHeight * static_cast<int>(l.lines.size());
    const int titleW = platform::measureText(titleFont, box.title).w + 16;

    // The box is as wide as its widest part (and at least 160) plus the padding, but no wider than
    // the screen; a zero screen width is treated as 1.
    const int w = std::min(std::max({iconW + textW, buttonsW, titleW, 160}) + 2 * kPad, std::max(screenW, 1));
    const int contentH = std::max(hasIcon ? kIcon : 0, textH);
    // Example: an icon and one line of text give a content height of 32 and h = 18 + 3 + 12 + 32 +
    // 12 + 23 + 12 = 112.
    const int h = kTitleH + 3 + kPad + contentH + kPad + kButtonH + kPad;
    // The box is centred, and pushed to 0 when it is larger than the screen.
    const int x = std::max(0, (screenW - w) / 2), y = std::max(0, (screenH - h) / 2);

    l.frame = {x, y, w, h};
    l.titleBar = {x + 3, y + 3, w - 6, kTitleH};
    const int top = y + 3 + kTitleH + kPad;
    if (hasIcon) l.icon = {x + kPad, top, kIcon, kIcon};
    // When the icon is taller than the text, the text is centred against the icon.
    l.text = {x + kPad + iconW, top + (contentH - textH) / 2, textW, textH};
    // The row of buttons is centred under the content, with a gap of kButtonGap between buttons.
    int bx = x + (w - buttonsW) / 2;
    const int by = top + contentH + kPad;
    for (auto& b : l.buttons) {
        b.rect = {bx, by, kButtonW, kButtonH};
        bx += kButtonW + kButtonGap;
    }
    return l;
}

// Returns the answer of the first button whose rectangle holds the point, or 0 when the point is
// on no button.
int msgBoxButtonAt(const MsgBoxLayout& layout, int x, int y) {
    const SDL_Point pt{x, y};
    for (const auto& b : layout.buttons)
        if (SDL_PointInRect(&pt, &b.rect)) return b.answer;
    return 0;
}

// Destroying the cache frees its textures and releases its references to picture surfaces.
// renderScreen calls this before SDL_DestroyRenderer, so the textures are freed while their
// renderer still exists.
void dropRenderCache(SDL_Renderer* renderer) { caches().erase(renderer); }

RenderCacheCounts renderCacheCounts(SDL_Renderer* renderer) {
    auto it = caches().find(renderer);
    // A renderer that has never been drawn to gives zero counts.
    return it == caches().end() ? RenderCacheCounts{} : it->second->counts();
}

void render(const Application& app, SDL_Renderer* renderer) {
    RenderCache& cache = cacheFor(renderer);
    // Sweeping first makes the pictures drawn below count for this frame, and measures what the
    // previous frame drew.
    cache.sweep();
    Painter p(renderer, cache);
    // Fills and lines replace pixels rather than blend with them; blending for textures is set on
    // each texture.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_RenderSetClipRect(renderer, nullptr);
    // Black where no form is, and in the bars beside a window scaled to another shape; a form
    // that fills an unscaled screen leaves nothing of it to see.
    const int w = px(app.screenWidth), h = px(app.screenHeight);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const auto fillsScreen = [&](const Form* f) {
        return f->Visible && px(f->Left) <= 0 && px(f->Top) <= 0 && px(f->Left + f->Width) >= w &&
               px(f->Top + f->Height) >= h;
    };
    // The clear is skipped only when the output is exactly the screen's pixel size and some
    // visible form covers all of it.
    const bool covered =
        outW == w && outH == h && std::any_of(app.zOrder().begin(), app.zOrder().end(), fillsScreen);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    if (!covered) SDL_RenderClear(renderer);
    // Later forms in zOrder draw over earlier ones.
    for (const Form* f : app.zOrder())
        if (f->Visible) drawForm(p, app, *f);
    if (const MsgBoxInfo* box = BackendAccess::openMsgBox(app))
        drawMsgBox(p, *box, px(app.screenWidth), px(app.screenHeight));
    SDL_RenderSetClipRect(renderer, nullptr);
}

SDL_Surface* renderScreen(Application& app) {
    // Never smaller than 1 by 1 pixel, even when the screen size is zero.
    const int w = std::max(1, px(app.screenWidth)), h = std::max(1, px(app.screenHeight));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return nullptr;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The temporary renderer gets a new cache, so every picture and text is uploaded again on each
    // call.
    render(app, r);
    SDL_RenderFlush(r);
    dropRenderCache(r);
    SDL_DestroyRenderer(r);
    // The caller owns the surface and frees it with SDL_FreeSurface; nullptr when the surface or
    // renderer could not be made.
    return surface;
}

bool saveScreenshot(Application& app, const std::string& pngPath) {
    SDL_Surface* s = renderScreen(app);
    if (!s) return false;
    // Returns false when rendering or saving the PNG fails; the surface is freed in either case.
    const bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace forms
