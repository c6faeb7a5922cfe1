// The measuring floors' renderer, chosen as the programs choose theirs: software when
// SDL_RENDER_DRIVER says so, and under X when there is no render device (the frame then goes to
// the window without GL), else accelerated falling back to software; vsync off.
#pragma once
#include <SDL.h>
#include <dirent.h>
#include <string.h>

static int renderDevicePresent(void) {
    DIR* d = opendir("/dev/dri");
    if (!d) return 0;
    int found = 0;
    for (struct dirent* e; !found && (e = readdir(d));) found = strncmp(e->d_name, "renderD", 7) == 0;
    closedir(d);
    return found;
}

static SDL_Renderer* floorRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const char* video = SDL_GetCurrentVideoDriver();
    const int x11 = video && strcmp(video, "x11") == 0;
    if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const int software = (driver && SDL_strcasecmp(driver, "software") == 0) || (x11 && !renderDevicePresent());
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}
