// Compares what an X window shows with a picture file placed at a point of it.
// Usage: xshot <window id> <picture> <left> <top> [out.bmp]
// Prints "close=<share of pixels within 32 per channel> mean=<mean channel difference>".
// The test decides the thresholds; a blank or garbled window scores low on both.
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: xshot wid picture left top [out.bmp]\n");
        return 2;
    }
    const Window wid = std::strtoul(argv[1], nullptr, 0);
    const int left = std::atoi(argv[3]), top = std::atoi(argv[4]);

    SDL_Surface* loaded = IMG_Load(argv[2]);
    if (!loaded) { std::fprintf(stderr, "cannot load %s: %s\n", argv[2], IMG_GetError()); return 2; }
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) { std::fprintf(stderr, "no display\n"); return 2; }
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, wid, &wa)) { std::fprintf(stderr, "no such window\n"); return 2; }
    const int w = std::min(ref->w, wa.width - left), h = std::min(ref->h, wa.height - top);
    if (w <= 0 || h <= 0) { std::fprintf(stderr, "picture lies outside the window\n"); return 2; }
    XImage* img = XGetImage(dpy, wid, left, top, w, h, AllPlanes, ZPixmap);
    if (!img) { std::fprintf(stderr, "cannot read the window\n"); return 2; }

    SDL_Surface* shot = argc > 5 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    long long close = 0, sum = 0;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(ref->pixels) + y * ref->pitch);
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const int got[3] = {int((p & img->red_mask) >> 16), int((p & img->green_mask) >> 8), int(p & img->blue_mask)};
            const int want[3] = {int(row[x] >> 16 & 255), int(row[x] >> 8 & 255), int(row[x] & 255)};
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(got[c] - want[c]);
                sum += d;
                worst = std::max(worst, d);
            }
            if (worst <= 32) ++close;
            if (shot) reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(shot->pixels) + y * shot->pitch)[x] =
                0xFF000000u | (got[0] << 16) | (got[1] << 8) | got[2];
        }
    }
    if (shot) { SDL_SaveBMP(shot, argv[5]); SDL_FreeSurface(shot); }
    std::printf("close=%.3f mean=%.1f\n", double(close) / (w * h), double(sum) / (3.0 * w * h));
    XDestroyImage(img);
    XCloseDisplay(dpy);
    SDL_FreeSurface(ref);
    return 0;
}
