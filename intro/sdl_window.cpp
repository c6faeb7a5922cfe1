#include "sdl_window.h"

#include "sdl_canvas.h"

#include <SDL.h>

#include <cstring>

#include "display_lost.h"
#include "render_device.h"

namespace intro {

SdlWindow::~SdlWindow() {
    close();
    // The last words may name objects that die with the window's owner.
    platform::ForgetLastWords();
}

bool SdlWindow::open(const std::string& title, bool fullScreen, std::string& error) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Full screen: made at the display's size and origin, so it covers the display even where
    // no window manager applies the full-screen state.
    int w = SdlCanvas::Width, h = SdlCanvas::Height;
    SDL_DisplayMode mode{};
    if (fullScreen && SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        w = mode.w;
        h = mode.h;
    }
    // Shown once its renderer is made: making a GL renderer may replace the window.
    window_ = SDL_CreateWindow(title.c_str(), 0, 0, w, h,
                               SDL_WINDOW_HIDDEN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    // The platform's choice: without a render device, or with a GL rasterised on the CPU, SDL's
    // software renderer, so no GL library is loaded (it would hold most of the program's
    // memory), and a window destroyed by another client during a frame fails safely (software
    // GL under X crashes in its drawing threads then).
    renderer_ = platform::CreateWindowRenderer(window_, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        error = SDL_GetError();
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(renderer_, SdlCanvas::Width, SdlCanvas::Height);
    // The frame's alpha is always opaque: a texture without alpha (the format of an X window's
    // surface) is copied as it is, where one with alpha is blended, and in software scaled
    // through two frame-sized buffers made and freed at every present.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                 SdlCanvas::Width, SdlCanvas::Height);
    if (!texture_) {
        error = SDL_GetError();
        close();
        return false;
    }
    watch_.watch(window_);
    SDL_ShowWindow(window_);
    return true;
}

bool SdlWindow::onX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

void SdlWindow::handleEvent(const SDL_Event& e) {
    // What the window showed may be lost or scaled anew: the next frame is presented.
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_FOCUS_GAINED: invalid_ = true; break;
        default: break;
        }
        return;
    }
    watch_.handleEvent(e);
}

bool SdlWindow::gone() const { return window_ && watch_.gone(); }

void SdlWindow::onDisplayLost(std::function<int()> lastWords) { platform::EndWhenDisplayLost(std::move(lastWords)); }

bool SdlWindow::upload(SDL_Surface* frame) {
    // Most frames change a few rows (a fading line, a falling figure) or none (a still picture):
    // only the runs of changed rows go to the texture.
    const int w = frame->w, h = frame->h;
    const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
    auto given = [&](int y) { return static_cast<const char*>(frame->pixels) + std::ptrdiff_t(y) * frame->pitch; };
    auto kept = [&](int y) { return &uploaded_[static_cast<std::size_t>(y) * w]; };
    const bool whole = uploaded_.size() != static_cast<std::size_t>(w) * h;
    if (whole) uploaded_.assign(static_cast<std::size_t>(w) * h, 0);
    auto changed = [&](int y) { return whole || std::memcmp(kept(y), given(y), rowBytes) != 0; };
    bool any = false;
    int y = 0;
    while (y < h) {
        while (y < h && !changed(y)) ++y;
        if (y == h) break;
        // A run ends after a few unchanged rows; shorter gaps go up with it.
        const int first = y;
        int last = y;
        for (int quiet = 0; ++y < h && quiet < 8;) {
            if (changed(y)) last = y, quiet = 0;
            else ++quiet;
        }
        y = last + 1;
        const SDL_Rect rows{0, first, w, last - first + 1};
        SDL_UpdateTexture(texture_, &rows, given(first), frame->pitch);
        for (int r = first; r <= last; ++r) std::memcpy(kept(r), given(r), rowBytes);
        any = true;
    }
    return any;
}

void SdlWindow::close() {
    if (window_) watch_.beforeClose();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) watch_.afterClose();
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    uploaded_.clear();
    invalid_ = true;
}

void SdlWindow::setVsync(bool on) {
    if (renderer_ && on != vsync_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

bool SdlWindow::present(SDL_Surface* frame) {
    if (!renderer_ || gone()) return false;
    // Draw only what changed: a frame like the one shown goes nowhere.
    if (!upload(frame) && !invalid_) return false;
    invalid_ = false;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    return true;
}

}  // namespace intro
