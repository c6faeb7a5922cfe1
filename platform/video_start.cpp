/*
 * Starts SDL's video subsystem and keeps it only on a driver that shows something on a screen,
 * unless the SDL_VIDEODRIVER hint names that driver; each failure leaves video stopped and writes
 * into the error what DISPLAY and WAYLAND_DISPLAY held.
 */
#include "video_start.h"

#include <SDL.h>

#include <cstdlib>

namespace platform {

namespace {

// Drivers that show nothing on any screen.
bool ShowsNothing(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (SDL_strcasecmp(driver, unseen) == 0) return true;
    return false;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset: DISPLAY="" gives "DISPLAY not set".
    return value && *value ? std::string(name) + "=" + value : std::string(name) + " not set";
}

}  // namespace

bool StartVideo(std::string& error) {
    const std::string where = "(" + Variable("DISPLAY") + ", " + Variable("WAYLAND_DISPLAY") + ")";
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "no display: " + std::string(SDL_GetError()) + " " + where;
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* named = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // The hint is compared without case: hint "Dummy" on driver "dummy" is kept; with no hint,
    // "offscreen" is refused.
    if (driver && ShowsNothing(driver) && !(named && SDL_strcasecmp(named, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display: no X or Wayland display could be reached " + where;
        return false;
    }
    return true;
}

}  // namespace platform
