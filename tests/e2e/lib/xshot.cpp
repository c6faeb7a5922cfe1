// Compares what an X window shows with a picture file placed at a point of it.
// Usage: xshot <window id> <picture> <left> <top> [out.bmp]
// Prints "close=<share of pixels within 32 per channel> mean=<mean channel difference>".
// Usage: xshot --best <window id> <left> <top> <picture>...
// Reads the window once and prints "close=... mean=... <picture>" for the picture it shows best
// (least mean difference): one look at a window that may change between looks.
// The test decides the thresholds; a blank or garbled window scores low on both.
#include <SDL.h>
#include <SDL_image.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>

namespace {

struct Score {
    double close = 0, mean = 1e9;
};

SDL_Surface* loadPicture(const char* file) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) {
        std::fprintf(stderr, "cannot load %s: %s\n", file, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return ref;
}

// The window image holds the area from (left, top) as wide and high as the picture allows.
Score compare(XImage* img, const SDL_Surface* ref, int w, int h, SDL_Surface* shot) {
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
    return {double(close) / (w * h), double(sum) / (3.0 * w * h)};
}

}  // namespace

int main(int argc, char** argv) {
    const bool best = argc > 1 && std::strcmp(argv[1], "--best") == 0;
    if (argc < 5 || (best && argc < 6)) {
        std::fprintf(stderr, "usage: xshot wid picture left top [out.bmp]\n"
                             "       xshot --best wid left top picture...\n");
        return 2;
    }
    const Window wid = std::strtoul(argv[best ? 2 : 1], nullptr, 0);  // then left and top, in both forms
    const int left = std::atoi(argv[3]), top = std::atoi(argv[4]);
    const int firstPicture = best ? 5 : 2, lastPicture = best ? argc : 3;

    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) { std::fprintf(stderr, "no display\n"); return 2; }
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, wid, &wa)) { std::fprintf(stderr, "no such window\n"); return 2; }

    // The pictures first, so the window is read once for all of them.
    int maxW = 0, maxH = 0;
    SDL_Surface* refs[256] = {};
    if (lastPicture - firstPicture > 256) { std::fprintf(stderr, "too many pictures\n"); return 2; }
    for (int i = firstPicture; i < lastPicture; ++i) {
        if (!(refs[i - firstPicture] = loadPicture(argv[i]))) return 2;
        maxW = std::max(maxW, refs[i - firstPicture]->w);
        maxH = std::max(maxH, refs[i - firstPicture]->h);
    }
    const int areaW = std::min(maxW, wa.width - left), areaH = std::min(maxH, wa.height - top);
    if (areaW <= 0 || areaH <= 0) { std::fprintf(stderr, "picture lies outside the window\n"); return 2; }
    XImage* img = XGetImage(dpy, wid, left, top, areaW, areaH, AllPlanes, ZPixmap);
    if (!img) { std::fprintf(stderr, "cannot read the window\n"); return 2; }

    Score top1;
    const char* topName = "none";
    for (int i = firstPicture; i < lastPicture; ++i) {
        SDL_Surface* ref = refs[i - firstPicture];
        const int w = std::min(ref->w, areaW), h = std::min(ref->h, areaH);
        SDL_Surface* shot = !best && argc > 5 ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
        const Score s = compare(img, ref, w, h, shot);
        if (shot) { SDL_SaveBMP(shot, argv[5]); SDL_FreeSurface(shot); }
        if (i == firstPicture || s.mean < top1.mean) { top1 = s; topName = argv[i]; }
        SDL_FreeSurface(ref);
    }
    if (best) std::printf("close=%.3f mean=%.1f %s\n", top1.close, top1.mean, topName);
    else std::printf("close=%.3f mean=%.1f\n", top1.close, top1.mean);
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
}
