#pragma once
// Starting SDL's video for a window the player can see.
#include <string>

namespace platform {

// Starts the video subsystem on a display. Finding no X or Wayland display, SDL would fall back
// to a driver that draws off screen, and the program would run on unseen (the game waiting for
// ever, the intro playing its whole show): such a driver is taken only when SDL_VIDEODRIVER
// names it, as the tests do. False, with the reason, when there is no display; video is then
// not started.
bool StartVideo(std::string& error);

}  // namespace platform
