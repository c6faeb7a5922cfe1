#include "sdl_window.h"

#include <SDL.h>

#include "sdl_canvas.h"

namespace intro {

SdlWindow::~SdlWindow() { close(); }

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
    window_ = SDL_CreateWindow(title.c_str(), 0, 0, w, h, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = SDL_GetError();
        close();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_RenderSetLogicalSize(renderer_, SdlCanvas::Width, SdlCanvas::Height);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 SdlCanvas::Width, SdlCanvas::Height);
    if (!texture_) {
        error = SDL_GetError();
        close();
        return false;
    }
    return true;
}

void SdlWindow::close() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlWindow::setVsync(bool on) {
    if (renderer_ && on != vsync_ && SDL_RenderSetVSync(renderer_, on ? 1 : 0) == 0) vsync_ = on;
}

void SdlWindow::present(SDL_Surface* frame) {
    if (!renderer_) return;
    SDL_UpdateTexture(texture_, nullptr, frame->pixels, frame->pitch);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

}  // namespace intro
