// The window shows only frames that changed: a frame like the last one shown is not presented
// unless the window lost what it showed.
#include <SDL.h>
#include <gtest/gtest.h>

#include "sdl_canvas.h"
#include "sdl_window.h"

namespace {

using namespace intro;

TEST(SdlWindow, PresentsOnlyFramesThatChanged) {
    SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.open("test", false, error)) << error;
    SdlCanvas canvas;
    auto frame = [&](TColor fill, int x, int y, TColor dot) {
        canvas.fill(fill);
        SDL_Rect r{x, y, 1, 1};
        SDL_FillRect(canvas.frame(), &r, 0xFF000000u | (GetRValue(dot) << 16) | (GetGValue(dot) << 8) | GetBValue(dot));
        return window.present(canvas.frame());
    };
    struct Step {
        const char* what;
        TColor fill;
        int x, y;
        TColor dot;
        bool exposed;
        bool presented;
    };
    const Step steps[] = {
        {"the first frame", clBlack, 0, 0, clBlack, false, true},
        {"the same again", clBlack, 0, 0, clBlack, false, false},
        {"one pixel at the bottom row", clBlack, 799, 599, clWhite, false, true},
        {"one pixel at the top row", clBlack, 0, 0, clRed, false, true},
        {"the same after an expose", clBlack, 0, 0, clRed, true, true},
        {"the same once more", clBlack, 0, 0, clRed, false, false},
        {"every pixel", clWhite, 0, 0, clWhite, false, true},
    };
    for (const Step& s : steps) {
        if (s.exposed) {
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_EXPOSED;
            window.handleEvent(e);
        }
        EXPECT_EQ(frame(s.fill, s.x, s.y, s.dot), s.presented) << s.what;
        // What the window shows holds the changed rows: the dot and a pixel of the fill.
        auto shown = [&](int x, int y) {
            std::uint32_t p = 0;
            SDL_Rect r{x, y, 1, 1};
            SDL_RenderReadPixels(window.renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
            return p & 0xFFFFFFu;
        };
        const auto rgb = [](TColor c) { return std::uint32_t(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c); };
        EXPECT_EQ(shown(s.x, s.y), rgb(s.dot)) << s.what;
        EXPECT_EQ(shown(400, 300), rgb(s.fill)) << s.what;
    }
}

}  // namespace
