// Reads an area of an X window row by row, for telling where lines of text stand.
// Usage: xrows <window id> <left> <top> <width> <height>
// Prints one line per pixel row: "<ink> <rrggbb>", the number of dark pixels (each channel
// below 110: text, not the light panels and boxes it is written on) and the colour of the
// row's first pixel.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: xrows wid left top width height\n");
        return 2;
    }
    const Window wid = std::strtoul(argv[1], nullptr, 0);
    const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
    const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) { std::fprintf(stderr, "no display\n"); return 2; }
    XWindowAttributes wa;
    if (!XGetWindowAttributes(dpy, wid, &wa)) { std::fprintf(stderr, "no such window\n"); return 2; }
    if (w <= 0 || h <= 0 || left < 0 || top < 0 || left + w > wa.width || top + h > wa.height) {
        std::fprintf(stderr, "the area lies outside the window\n");
        return 2;
    }
    XImage* img = XGetImage(dpy, wid, left, top, w, h, AllPlanes, ZPixmap);
    if (!img) { std::fprintf(stderr, "cannot read the window\n"); return 2; }
    for (int y = 0; y < h; ++y) {
        int ink = 0;
        unsigned long first = 0;
        for (int x = 0; x < w; ++x) {
            const unsigned long p = XGetPixel(img, x, y);
            const int r = int((p & img->red_mask) >> 16), g = int((p & img->green_mask) >> 8), b = int(p & img->blue_mask);
            if (x == 0) first = (unsigned long)(r << 16 | g << 8 | b);
            if (r < 110 && g < 110 && b < 110) ++ink;
        }
        std::printf("%d %06lx\n", ink, first);
    }
    XDestroyImage(img);
    XCloseDisplay(dpy);
    return 0;
}
