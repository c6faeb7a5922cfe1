/*
 * Tests the picture loader. LoadPicture reads a file whose name is matched in any case, with "\"
 * or "/" separators, converts it to ARGB8888 and gives a new handle on each call.
 * LoadResourcePicture does the same from bytes registered under a name. OwnPicture waits until the
 * first look to decode registered bytes, and its handles share the pixels. Missing files, folders,
 * empty names and unknown resources throw PictureError, while OwnPicture answers an unknown name
 * with an empty handle.
 */
#include "picture.h"
#include "resources.h"
#include "test_files.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Reads a 32-bit pixel: pitch / 4 turns the row stride from bytes into pixels, so this only fits
// the ARGB8888 surfaces the loader gives.
Uint32 pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
}

// A 24-bit 3x2 picture: red, green, blue / white, black, grey.
SDL_Surface* makeRgb() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 24, SDL_PIXELFORMAT_RGB24);
    const Uint32 colours[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    for (int i = 0; i < 6; ++i) {
        // Index i maps to column i % 3 and row i / 3; for example, i = 4 is (1, 1), the black
        // pixel.
        SDL_Rect r{i % 3, i / 3, 1, 1};
        SDL_FillRect(s, &r, SDL_MapRGB(s->format, colours[i] >> 16, (colours[i] >> 8) & 0xFF, colours[i] & 0xFF));
    }
    return s;
}

void saveBmp(SDL_Surface* s, const fs::path& file) {
    // ASSERT_EQ in a void helper returns from the helper only, so the calling test goes on after a
    // failed save.
    ASSERT_EQ(SDL_SaveBMP(s, file.c_str()), 0) << SDL_GetError();
}

}  // namespace

TEST(Picture, LoadsGeneratedBmpAsArgb) {
    TempDir t;
    SDL_Surface* s = makeRgb();
    fs::create_directories(t.path() / "Pics");
    saveBmp(s, t.path() / "Pics" / "Room.bmp");
    SDL_FreeSurface(s);

    // The file was saved as Pics/Room.bmp; loading it through another case and "\" separators
    // shows how names are matched. Each expected pixel carries alpha FF in its top byte.
    auto p = platform::LoadPicture(t.text() + "\\PICS\\room.BMP");  // any case, "\" separators
    ASSERT_TRUE(p);
    EXPECT_EQ(p->width(), 3);
    EXPECT_EQ(p->height(), 2);
    ASSERT_EQ(p->surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(pixelAt(p->surface(), 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(p->surface(), 1, 0), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(p->surface(), 2, 0), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(p->surface(), 0, 1), 0xFFFFFFFFu);
    EXPECT_EQ(pixelAt(p->surface(), 1, 1), 0xFF000000u);
    EXPECT_EQ(pixelAt(p->surface(), 2, 1), 0xFF808080u);
}

TEST(Picture, PalettedBmpAndDibName) {
    TempDir t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[2] = {{10, 20, 30, 255}, {200, 100, 50, 255}};
    SDL_SetPaletteColors(s->format->palette, colours, 0, 2);
    SDL_FillRect(s, nullptr, 0);
    SDL_Rect r{2, 2, 2, 2};
    SDL_FillRect(s, &r, 1);
    saveBmp(s, t.path() / "back.dib");
    SDL_FreeSurface(s);

    auto p = platform::LoadPicture(t.text() + "\\Back.DIB");
    ASSERT_EQ(p->surface()->format->format, SDL_PIXELFORMAT_ARGB8888);
    // Palette entry 0 {10, 20, 30} becomes 0xFF0A141E. Pixel (3, 3) lies in the rectangle filled
    // with index 1, {200, 100, 50}, which becomes 0xFFC86432.
    EXPECT_EQ(pixelAt(p->surface(), 0, 0), 0xFF0A141Eu);
    EXPECT_EQ(pixelAt(p->surface(), 3, 3), 0xFFC86432u);
}

TEST(Picture, EachCallIsANewHandleAndAChangedFileIsReadAgain) {
    TempDir t;
    SDL_Surface* s = makeRgb();
    saveBmp(s, t.path() / "a.bmp");
    auto a = platform::LoadPicture(t.text() + "/a.bmp");
    auto b = platform::LoadPicture(t.text() + "/a.bmp");
    // The handles are distinct objects, so releasing a leaves b's pixels whole.
    EXPECT_NE(a, b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(pixelAt(a->surface(), 0, 0), pixelAt(b->surface(), 0, 0));
    a.reset();  // the other handle keeps its pixels
    EXPECT_EQ(pixelAt(b->surface(), 0, 0), 0xFFFF0000u);

    // Rewritten with other pixels and size: the next load shows them.
    SDL_Surface* bigger = SDL_CreateRGBSurfaceWithFormat(0, 5, 5, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(bigger, nullptr, SDL_MapRGB(bigger->format, 1, 2, 3));
    saveBmp(bigger, t.path() / "a.bmp");
    SDL_FreeSurface(bigger);
    SDL_FreeSurface(s);
    auto c = platform::LoadPicture(t.text() + "/a.bmp");
    EXPECT_EQ(c->width(), 5);
    EXPECT_EQ(pixelAt(c->surface(), 4, 4), 0xFF010203u);
    // The older handle b keeps its 3-pixel width after c loads the rewritten 5 x 5 file, so
    // nothing is shared between loads.
    EXPECT_EQ(b->width(), 3);
}

TEST(Picture, MissingFileOrFolderThrowsWithName) {
    TempDir t;
    const std::string missing = t.text() + "\\NoSuchPicture.bmp";
    try {
        platform::LoadPicture(missing);
        FAIL() << "no error";
    } catch (const platform::PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchPicture.bmp"), std::string::npos) << e.what();
    }
    // A folder name and an empty name are refused the same way as a missing file.
    EXPECT_THROW(platform::LoadPicture(t.text()), platform::PictureError);
    EXPECT_THROW(platform::LoadPicture(""), platform::PictureError);
    std::FILE* f = std::fopen((t.path() / "junk.bmp").c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_THROW(platform::LoadPicture(t.text() + "/junk.bmp"), platform::PictureError);
}

TEST(Picture, ResourcePicture) {
    // The static registration below keeps bytes.data(). The vector is filled only while it is
    // empty, so a repeated run leaves that pointer unchanged.
    static std::vector<unsigned char> bytes;
    if (bytes.empty()) {
        TempDir t;  // a folder of its own: other test runs may be at work beside this one
        const fs::path file = t.path() / "res.bmp";
        SDL_Surface* s = makeRgb();
        SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "wb");
        ASSERT_TRUE(rw);
        // freesrc = 1 closes the file, so it is complete when read back.
        SDL_SaveBMP_RW(s, rw, 1);
        SDL_FreeSurface(s);
        const std::string saved = testing_support::readFile(file);
        bytes.assign(saved.begin(), saved.end());
    }
    static platform::ResourceRegistration reg("picture_test.bmp", bytes.data(), bytes.size());
    auto a = platform::LoadResourcePicture("picture_test.bmp");
    auto b = platform::LoadResourcePicture("picture_test.bmp");
    EXPECT_NE(a, b);
    EXPECT_EQ(a->width(), 3);
    EXPECT_EQ(pixelAt(b->surface(), 2, 0), 0xFF0000FFu);
    EXPECT_THROW(platform::LoadResourcePicture("no_such_resource.bmp"), platform::PictureError);
}

// A program's own picture is decoded when it is first looked at, not when its handle is made:
// the bytes built in are still unreadable when the handle is made, and readable by the first look.
TEST(Picture, OwnPictureDecodedAtTheFirstLook) {
    TempDir t;
    const fs::path file = t.path() / "own.bmp";
    SDL_Surface* s = makeRgb();
    saveBmp(s, file);
    SDL_FreeSurface(s);
    const std::string saved = testing_support::readFile(file);
    static std::vector<unsigned char> bytes;
    // Zeros of the saved size are registered first. The copy at the later step fills the same
    // storage without reallocating, so the registered pointer stays valid.
    bytes.assign(saved.size(), 0);
    static platform::ResourceRegistration reg("picture_test_own.bmp", bytes.data(), bytes.size());

    auto a = platform::OwnPicture("picture_test_own.bmp");
    auto b = platform::OwnPicture("picture_test_own.bmp");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    // The real bytes arrive only after both handles exist, so width() here must be the first look
    // that decodes.
    std::copy(saved.begin(), saved.end(), bytes.begin());
    EXPECT_EQ(a->width(), 3);
    EXPECT_EQ(a->height(), 2);
    EXPECT_EQ(pixelAt(b->surface(), 2, 0), 0xFF0000FFu);
    EXPECT_EQ(a->surface(), b->surface());  // the pixels are shared
    a.reset();
    EXPECT_EQ(pixelAt(b->surface(), 0, 0), 0xFFFF0000u);

    // Unlike LoadResourcePicture, an unknown name yields an empty handle rather than a throw.
    EXPECT_FALSE(platform::OwnPicture("no_such_resource.bmp"));
}

// One that cannot be decoded has no pixels and no size, and is drawn as nothing.
TEST(Picture, OwnPictureThatCannotBeDecoded) {
    static const unsigned char junk[] = {'B', 'M', 1, 2, 3};
    static platform::ResourceRegistration reg("picture_test_junk.bmp", junk, sizeof junk);
    auto p = platform::OwnPicture("picture_test_junk.bmp");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->surface(), nullptr);
    EXPECT_EQ(p->width(), 0);
    EXPECT_EQ(p->height(), 0);
}
