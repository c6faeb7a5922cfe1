// The floor of tools/action-cost.sh: a window of the game's size that shows one picture (a
// view's) and draws it again at every mouse release, as little as a click that changes what a
// window shows can cost. Its renderer is chosen as the game chooses its own: software when
// SDL_RENDER_DRIVER says so, and under X when there is no render device (its frame then goes
// to the window without GL), else accelerated falling back to software; vsync off. The
// picture's texture is made once.
// Usage: action-cost-floor <picture> [width height [top]]
#include <SDL.h>
#include <SDL_image.h>
#include "../floor_renderer.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <picture> [width height [top]]\n", argv[0]);
        return 2;
    }
    const int w = argc > 3 ? atoi(argv[2]) : 801, h = argc > 3 ? atoi(argv[3]) : 606;
    const int top = argc > 4 ? atoi(argv[4]) : 13;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("action-cost floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE);
    if (!window) return 1;
    SDL_Renderer* renderer = floorRenderer(window);
    if (!renderer) return 1;
    SDL_RenderSetLogicalSize(renderer, w, h);
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        fprintf(stderr, "%s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
    const SDL_Rect at = {0, top, picture->w, picture->h};
    for (int draw = 1;;) {
        if (draw) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, NULL, &at);
            SDL_RenderPresent(renderer);
            draw = 0;
        }
        SDL_Event e;
        if (!SDL_WaitEvent(&e) || e.type == SDL_QUIT) break;
        if (e.type == SDL_MOUSEBUTTONUP) draw = 1;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) draw = 1;
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
