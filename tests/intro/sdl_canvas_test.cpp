// The drawing surface's pixels: colours, the transparent colour, alpha blending, stretching,
// clipping at the frame's edges and text in a colour.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sdl_canvas.h"
#include "test_files.h"

namespace {

using namespace intro;

std::uint32_t Pixel(SDL_Surface* s, int x, int y) {
    return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

class SdlCanvasTest : public ::testing::Test {
protected:
    testing_support::TempDir folder{"intro_canvas_"};
    const std::filesystem::path& dir = folder.path();
    SdlCanvas canvas;

    // A BMP file of w x h pixels in one colour (0xRRGGBB), with an optional other colour at (0, 0).
    std::string Bmp(const char* name, int w, int h, std::uint32_t rgb, std::uint32_t corner) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
        SDL_Rect r{0, 0, 1, 1};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, corner >> 16, (corner >> 8) & 0xFF, corner & 0xFF));
        std::string path = (dir / name).string();
        SDL_SaveBMP(s, path.c_str());
        SDL_FreeSurface(s);
        return path;
    }
};

TEST_F(SdlCanvasTest, ColoursKeepRedInTheLowByte) {
    canvas.fill(clRed);
    EXPECT_EQ(Pixel(canvas.frame(), 0, 0), 0xFFFF0000u);
    canvas.fill(RGB(1, 2, 3));
    EXPECT_EQ(Pixel(canvas.frame(), 799, 599), 0xFF010203u);
}

TEST_F(SdlCanvasTest, TransparentColourLeavesTheFrameAsItWas) {
    // Green with a magenta corner; magenta is the show's $FF00FF.
    auto pic = canvas.loadPicture(Bmp("p.bmp", 4, 3, 0x00FF00, 0xFF00FF), clFuchsia);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 4);
    EXPECT_EQ(pic->height, 3);
    canvas.fill(clBlack);
    canvas.draw(*pic, 10, 20);
    EXPECT_EQ(Pixel(canvas.frame(), 10, 20), 0xFF000000u);  // the corner
    EXPECT_EQ(Pixel(canvas.frame(), 11, 20), 0xFF00FF00u);
    EXPECT_EQ(Pixel(canvas.frame(), 13, 22), 0xFF00FF00u);
    EXPECT_EQ(Pixel(canvas.frame(), 14, 22), 0xFF000000u);

    // Without a transparent colour the corner is drawn too.
    auto plain = canvas.loadPicture(Bmp("q.bmp", 4, 3, 0x00FF00, 0xFF00FF), std::nullopt);
    canvas.draw(*plain, 10, 20);
    EXPECT_EQ(Pixel(canvas.frame(), 10, 20), 0xFFFF00FFu);
}

TEST_F(SdlCanvasTest, AlphaBlendsSourceOverDestination) {
    auto pic = canvas.loadPicture(Bmp("a.bmp", 2, 2, 0xC8C8C8, 0xC0C0C0), clSilver);
    ASSERT_TRUE(pic);
    struct Case {
        int alpha;
        std::uint32_t expected;  // over a frame of 0x64 grey
    };
    for (Case c : {Case{255, 0xFFC8C8C8u}, Case{0, 0xFF646464u}, Case{128, 0xFF969696u}, Case{1, 0xFF646464u}}) {
        canvas.fill(RGB(100, 100, 100));
        canvas.drawAlpha(*pic, 0, 0, 2, 2, c.alpha);
        // 200 x a / 255 + 100 x (255 - a) / 255
        EXPECT_EQ(Pixel(canvas.frame(), 1, 1), c.expected) << "alpha " << c.alpha;
        EXPECT_EQ(Pixel(canvas.frame(), 0, 0), 0xFF646464u) << "transparent corner, alpha " << c.alpha;
    }
}

TEST_F(SdlCanvasTest, StretchedIntoTheRectangle) {
    auto pic = canvas.loadPicture(Bmp("s.bmp", 2, 2, 0x0000FF, 0xFF0000), std::nullopt);
    canvas.fill(clBlack);
    canvas.stretchDraw(*pic, 100, 100, 104, 104);
    EXPECT_EQ(Pixel(canvas.frame(), 100, 100), 0xFFFF0000u);
    EXPECT_EQ(Pixel(canvas.frame(), 101, 101), 0xFFFF0000u);
    EXPECT_EQ(Pixel(canvas.frame(), 102, 101), 0xFF0000FFu);
    EXPECT_EQ(Pixel(canvas.frame(), 103, 103), 0xFF0000FFu);
    EXPECT_EQ(Pixel(canvas.frame(), 104, 104), 0xFF000000u);
    canvas.stretchDraw(*pic, 10, 10, 10, 20);  // empty: nothing, no fault
    EXPECT_EQ(Pixel(canvas.frame(), 10, 10), 0xFF000000u);
}

TEST_F(SdlCanvasTest, ClippedAtEveryEdge) {
    auto pic = canvas.loadPicture(Bmp("c.bmp", 50, 40, 0xFFFFFF, 0xFFFFFF), std::nullopt);
    canvas.fill(clBlack);
    for (auto [x, y] : {std::pair{-30, -20}, {780, 580}, {-100, 300}, {900, 700}, {-1000, -1000}})
        canvas.draw(*pic, x, y);
    EXPECT_EQ(Pixel(canvas.frame(), 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(canvas.frame(), 19, 19), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(canvas.frame(), 20, 20), 0xFF000000u);
    EXPECT_EQ(Pixel(canvas.frame(), 799, 599), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(canvas.frame(), 779, 579), 0xFF000000u);
}

// A picture holds its pixels only while frames draw it: decoded when first drawn, let go at the
// flip after a frame without it, and drawn the same when it comes back.
TEST_F(SdlCanvasTest, PicturesAreDecodedOnlyWhileDrawn) {
    auto a = canvas.loadPicture(Bmp("a.dib", 8, 6, 0x102030, 0xFF00FF), clFuchsia);
    auto b = canvas.loadPicture(Bmp("b.dib", 4, 4, 0x405060, 0x405060), std::nullopt);
    auto logo = canvas.loadDesignPicture("logo", clSilver);
    ASSERT_TRUE(a && b && logo);
    EXPECT_EQ(canvas.decodedPictures(), 0) << "after loading";
    struct Frame {
        const char* what;
        bool drawA, stretchB, drawLogo;
        int decoded;  // after the flip
    };
    const Frame frames[] = {
        {"a drawn", true, false, false, 1},
        {"a and b stretched", true, true, false, 2},
        {"b alone", false, true, false, 1},
        {"the built-in logo alone", false, false, true, 1},
        {"nothing", false, false, false, 0},
        {"a again", true, false, false, 1},
    };
    for (const Frame& f : frames) {
        canvas.fill(clBlack);
        if (f.drawA) canvas.draw(*a, 10, 10);
        if (f.stretchB) canvas.stretchDraw(*b, 100, 100, 108, 108);
        if (f.drawLogo) canvas.draw(*logo, 200, 200);
        if (f.drawA) {
            EXPECT_EQ(Pixel(canvas.frame(), 10, 10), 0xFF000000u) << f.what << ": transparent corner";
            EXPECT_EQ(Pixel(canvas.frame(), 17, 15), 0xFF102030u) << f.what;
        }
        if (f.stretchB) {
            EXPECT_EQ(Pixel(canvas.frame(), 107, 107), 0xFF405060u) << f.what;
        }
        canvas.flip();
        EXPECT_EQ(canvas.decodedPictures(), f.decoded) << f.what;
    }
}

TEST_F(SdlCanvasTest, UnreadablePictureIsNoPicture) {
    std::ofstream(dir / "bad.dib") << "not a picture";
    EXPECT_FALSE(canvas.loadPicture((dir / "bad.dib").string(), clWhite));
    canvas.draw(PictureHandle{42, 10, 10}, 0, 0);  // a handle it never gave: nothing
}

// A 70-byte picture whose header claims 30000 x 30000 pixels is refused before decoding, as an
// unreadable one.
TEST_F(SdlCanvasTest, PictureClaimingAHugeSizeIsNoPicture) {
    std::string bytes = testing_support::readFile(Bmp("small.dib", 2, 2, 0, 0));
    bytes.resize(70);
    for (int at : {18, 22}) {
        const std::uint32_t v = 30000;
        for (int k = 0; k < 4; ++k) bytes[static_cast<std::size_t>(at + k)] = static_cast<char>(v >> (8 * k) & 0xFF);
    }
    testing_support::writeFile(dir / "huge.dib", bytes);
    EXPECT_FALSE(canvas.loadPicture((dir / "huge.dib").string(), clWhite));
}

TEST_F(SdlCanvasTest, TextInItsColourOnAClearBackground) {
    canvas.fill(clBlack);
    canvas.textOut(100, 100, "MMMM", TextFont{"Courier New", 11, true, false}, RGB(200, 10, 30));
    int touched = 0;
    bool exact = false;
    for (int y = 90; y < 130; ++y)
        for (int x = 90; x < 200; ++x) {
            std::uint32_t p = Pixel(canvas.frame(), x, y);
            if (p == 0xFF000000u) continue;
            ++touched;
            exact |= p == 0xFFC80A1Eu;
            // Partly covered pixels lie between the background and the colour.
            EXPECT_LE((p >> 16) & 0xFF, 200u);
            EXPECT_LE(p & 0xFF, 30u);
        }
    EXPECT_GT(touched, 20);
    EXPECT_TRUE(exact);
    EXPECT_EQ(Pixel(canvas.frame(), 99, 99), 0xFF000000u);
}

// A font that cannot be opened (none installed, a damaged file) passes its texts over: nothing
// drawn, no retry at every frame, one word on standard error for each font.
TEST_F(SdlCanvasTest, TextInAFontThatCannotBeOpenedIsPassedOver) {
    int tries = 0;
    canvas.setTextRenderer([&](const platform::FontSpec&, std::string_view, std::uint32_t) -> SDL_Surface* {
        ++tries;
        throw std::runtime_error("Cannot open font: damaged");
    });
    canvas.fill(clBlack);
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 3; ++frame) {
        canvas.textOut(10, 10, "Rihga", TextFont{"Courier New", 11, true}, clWhite);
        canvas.textOut(10, 30, "Vecie draugi", TextFont{"Courier New", 9}, clWhite);
        canvas.textOut(10, 50, "Rihga", TextFont{"Arial", 11}, clWhite);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(tries, 3) << "each text tried once";
    for (const char* font : {"\"Courier New\"", "\"Arial\""}) {
        std::size_t count = 0;
        for (std::size_t at = said.find(font); at != std::string::npos; at = said.find(font, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << font << " in: " << said;
    }
    for (int y : {10, 30, 50}) EXPECT_EQ(Pixel(canvas.frame(), 12, y + 4), 0xFF000000u);
}

}  // namespace
