// The floor of tools/start-cost.sh: a window of the game's size that draws one picture with the
// game's choice of renderer (vsync off; software when SDL_RENDER_DRIVER says so, and under X
// when there is no render device, its frame then put to the window without GL; else
// accelerated falling back to software), finds a font through fontconfig and draws one line of
// text with it, as every program with labels must, and presents it once.
// Usage: start-cost-floor <picture> [width height]
#include <SDL.h>
#include <SDL_image.h>
#include "../floor_renderer.h"
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s <picture> [width height]\n", argv[0]);
        return 2;
    }
    const int w = argc > 3 ? atoi(argv[2]) : 801, h = argc > 3 ? atoi(argv[3]) : 606;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("start-cost floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_Rect at = {0, 0, picture->w, picture->h};
    SDL_RenderCopy(renderer, texture, NULL, &at);
    // One label's text: the font found by its family name, as the game names its fonts.
    FcInit();
    FcPattern* want = FcNameParse((const FcChar8*)"Courier New");
    FcConfigSubstitute(NULL, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* found = FcFontMatch(NULL, want, &result);
    FcChar8* file = NULL;
    if (!found || FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch || TTF_Init() != 0) {
        fprintf(stderr, "no font\n");
        return 1;
    }
    TTF_Font* font = TTF_OpenFontDPI((const char*)file, 10, 96, 96);
    SDL_Color yellow = {255, 255, 0, 255};
    SDL_Surface* line = font ? TTF_RenderUTF8_Blended(font, "nekas", yellow) : NULL;
    if (!line) {
        fprintf(stderr, "no text\n");
        return 1;
    }
    SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, line);
    SDL_Rect textAt = {8, h - 40, line->w, line->h};
    SDL_RenderCopy(renderer, text, NULL, &textAt);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(text);
    SDL_FreeSurface(line);
    TTF_CloseFont(font);
    TTF_Quit();
    FcPatternDestroy(found);
    FcPatternDestroy(want);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
