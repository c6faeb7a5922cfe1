#pragma once
// The show's window: full screen on the desktop, the 800 x 600 frame scaled and letterboxed.
#include <string>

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
    void present(SDL_Surface* frame);
    bool vsync() const { return vsync_; }
    void setVsync(bool on);
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool vsync_ = false;
};

}  // namespace intro
