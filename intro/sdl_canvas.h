#pragma once
// The drawing surface of the show: an 800 x 600 frame in memory that every frame is composed
// on, handed to a presenter at the flip.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "canvas.h"
#include "font.h"
#include "picture.h"

struct SDL_Surface;

namespace intro {

class SdlCanvas : public Canvas {
public:
    static constexpr int Width = 800;
    static constexpr int Height = 600;

    SdlCanvas();
    ~SdlCanvas() override;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    int width() const override { return Width; }
    int height() const override { return Height; }
    bool canDraw() const override { return drawable_; }
    void setDrawable(bool on) { drawable_ = on; }
    void setPresenter(std::function<void(SDL_Surface*)> present) { present_ = std::move(present); }

    std::optional<PictureHandle> loadPicture(const std::string& file, std::optional<TColor> transparent) override;
    std::optional<PictureHandle> loadDesignPicture(const std::string& name,
                                                   std::optional<TColor> transparent) override;
    void fill(TColor color) override;
    void draw(const PictureHandle& pic, int x, int y) override;
    void stretchDraw(const PictureHandle& pic, int left, int top, int right, int bottom) override;
    void drawAlpha(const PictureHandle& pic, int left, int top, int right, int bottom, int alpha) override;
    void textOut(int x, int y, const std::string& text, const TextFont& font, TColor color) override;
    void flip() override;

    SDL_Surface* frame() const { return frame_; }
    // Pictures whose pixels are held now (tests).
    int decodedPictures() const;

    // What draws a line of text (platform::renderText); tests give one that fails.
    using TextRenderer = std::function<SDL_Surface*(const platform::FontSpec&, std::string_view, std::uint32_t)>;
    void setTextRenderer(TextRenderer render) { renderText_ = std::move(render); }

private:
    // A picture keeps only its file's bytes while it is not drawn: decoded when a frame first
    // draws it, let go at the first flip after a frame that did not. The show draws one story
    // picture or sky at a time, each about 2 MB decoded and a few kB as a file.
    struct Item {
        std::vector<std::uint8_t> file;        // a picture file's bytes
        std::span<const std::uint8_t> builtIn;  // or a built-in picture's, kept by the program
        std::string name;
        platform::PicturePtr picture;  // the decoded pixels, while drawn
        bool keyed = false;
        std::uint32_t key = 0;  // 0x00RRGGBB
        std::map<std::pair<int, int>, SDL_Surface*> scaled;  // stretched copies by size
        bool drawn = false;  // since the last flip
        std::span<const std::uint8_t> encoded() const { return file.empty() ? builtIn : file; }
    };
    std::optional<PictureHandle> add(Item item, std::optional<TColor> transparent);
    SDL_Surface* pixels(Item& item);
    static void release(Item& item);
    SDL_Surface* sized(Item& item, int w, int h);
    void blit(const Item& item, SDL_Surface* src, int x, int y, int alpha);
    SDL_Surface* render(const TextFont& font, const std::string& text);

    SDL_Surface* frame_ = nullptr;
    bool drawable_ = true;
    std::function<void(SDL_Surface*)> present_;
    std::vector<Item> items_;
    std::map<std::tuple<std::string, int, bool, bool, std::string>, SDL_Surface*> texts_;
    TextRenderer renderText_ = platform::renderText;
    std::set<std::string> failedFonts_;  // font names said once each
};

}  // namespace intro
