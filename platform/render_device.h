#pragma once
// Whether the machine has a graphics device a GL driver could draw with, and the renderer a
// window draws with accordingly.
#include <cstdint>

struct SDL_Renderer;
struct SDL_Window;

namespace platform {

// True when a render device (/dev/dri/renderD*) is present. Without one any GL is rasterised on
// the CPU: a program then does better with SDL's software renderer, which never loads GL.
bool RenderDevicePresent();

// True when the renderer draws with a GL that runs on the CPU (the GL of a machine without a
// graphics driver, or of a virtual X server).
bool SoftwareGl(SDL_Renderer* renderer);

// The window's renderer: SDL's software one when SDL_RENDER_DRIVER names it, or under X when
// there is no render device or the accelerated one turns out to be GL on the CPU (under X its
// frame then goes to the window as plain requests, no GL texture in between); else an
// accelerated one with the given flags, the software one when that fails. nullptr when none
// can be made (SDL_GetError says why).
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, std::uint32_t acceleratedFlags);

}  // namespace platform
