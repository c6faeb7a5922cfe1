#pragma once
// The show's window: full screen on the desktop, the 800 x 600 frame scaled and letterboxed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "display_lost.h"

union SDL_Event;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace intro {

class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False with SDL's reason when no window could be made.
    bool open(const std::string& title, bool fullScreen, std::string& error);
    void close();
    // Shows a composed frame; false when it showed nothing new, so nothing was presented.
    bool present(SDL_Surface* frame);
    SDL_Renderer* renderer() const { return renderer_; }
    bool vsync() const { return vsync_; }
    void setVsync(bool on);
    SDL_Window* window() const { return window_; }

    // Another client may destroy the window: its events and errors mark it gone, and the
    // program ends as on a close instead of on the error. Call with every event.
    void handleEvent(const SDL_Event& e);
    bool gone() const;
    // When the display connection itself is lost nothing can be drawn or closed any more: the
    // program's last words run and it ends at once with the status they give.
    void onDisplayLost(std::function<int()> lastWords);

private:
    static bool onX11();
    bool upload(SDL_Surface* frame);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    platform::WindowWatch watch_;
    bool vsync_ = false;
    // The frame last uploaded, to upload only the rows that changed since.
    std::vector<std::uint32_t> uploaded_;
    bool invalid_ = true;  // the window needs a present even of a frame it has shown
};

}  // namespace intro
