// Pictures and sounds whose headers claim more than a world could hold are refused before any
// decoder allocates for them; every real file of the bundled worlds still loads.
#include "gif.h"
#include "media_check.h"
#include "picture.h"
#include "sound.h"
#include "test_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <malloc.h>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Writes over bytes that already exist; there is no bounds check, so the caller must have room at
// `at`. For example, put32le(b, 18, 30000) writes 0x30 0x75 0x00 0x00.
void put16le(Bytes& b, std::size_t at, std::uint32_t v) { b[at] = v & 0xFF; b[at + 1] = v >> 8 & 0xFF; }
void put32le(Bytes& b, std::size_t at, std::uint32_t v) { put16le(b, at, v & 0xFFFF); put16le(b, at + 2, v >> 16); }
// Big-endian forms, for PNG, JPEG and AIFF fields. For example, put32be(b, 16, 8192) writes 0x00
// 0x00 0x20 0x00.
void put16be(Bytes& b, std::size_t at, std::uint32_t v) { b[at] = v >> 8 & 0xFF; b[at + 1] = v & 0xFF; }
void put32be(Bytes& b, std::size_t at, std::uint32_t v) { put16be(b, at, v >> 16); put16be(b, at + 2, v & 0xFFFF); }

// A small real picture in the given format, made by SDL.
Bytes encoded(const char* type, int w = 4, int h = 3) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
    // The encoder writes into a fixed 64 KiB buffer, and the stream position then gives the count
    // of bytes written. A type other than the three writes nothing and leaves an empty vector.
    Bytes out(1 << 16);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    const std::string t = type;
    if (t == "BMP") SDL_SaveBMP_RW(s, rw, 0);
    else if (t == "PNG") IMG_SavePNG_RW(s, rw, 0);
    else if (t == "JPG") IMG_SaveJPG_RW(s, rw, 0, 90);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

// A 1 x 1 GIF: logical screen, global palette of two, one image of one pixel.
Bytes gif() {
    const char text[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                        "!\xF9\x04\x00\x00\x00\x00\x00"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    // The length comes from sizeof, not strlen, so the zero bytes inside are kept; the - 1 drops
    // the terminating NUL the literal adds.
    return Bytes(text, text + sizeof text - 1);
}

// A wave of 16-bit mono PCM with `samples` silent samples, and what its data chunk claims.
Bytes wave(std::uint32_t samples, std::uint32_t claimed) {
    // A 44-byte header is followed by samples * 2 zero bytes. `claimed` goes into the sizes
    // independently of the bytes held: wave(700, 1400) holds exactly its claim, and wave(700,
    // 1401) claims one byte more.
    Bytes b(44 + samples * 2, 0);
    std::memcpy(b.data(), "RIFF\0\0\0\0WAVEfmt ", 16);
    put32le(b, 4, 36 + claimed);
    put32le(b, 16, 16);
    put16le(b, 20, 1);
    put16le(b, 22, 1);
    put32le(b, 24, 22050);
    // The byte rate equals rate × block align: 22050 × 2 = 44100. Any test that changes the rate
    // must rewrite both fields.
    put32le(b, 28, 44100);
    put16le(b, 32, 2);
    put16le(b, 34, 16);
    std::memcpy(b.data() + 36, "data", 4);
    put32le(b, 40, claimed);
    return b;
}

// An AIFF of 8-bit mono sound whose COMM chunk claims `frames` frames; `samples` bytes held.
Bytes aiff(std::uint32_t samples, std::uint32_t frames) {
    // The size adds a 12-byte FORM header, a 26-byte COMM chunk (8 of header, 18 of body), a
    // 16-byte SSND header and the sample bytes. The frame count is set apart from `samples`, so
    // aiff(600, 600) is consistent while aiff(600, 0xFFFFFFFF) claims far more.
    Bytes b(12 + 26 + 16 + samples, 0);
    std::memcpy(b.data(), "FORM\0\0\0\0AIFFCOMM", 16);
    put32be(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    put32be(b, 16, 18);
    put16be(b, 20, 1);
    put32be(b, 22, frames);
    put16be(b, 26, 8);
    b[28] = 0x40; b[29] = 0x0D; b[30] = 0xAC; b[31] = 0x44;  // 22050 Hz, 80-bit float
    std::memcpy(b.data() + 38, "SSND", 4);
    put32be(b, 42, 8 + samples);
    return b;
}

// `make` builds each case's bytes when the loop reaches it. `accepted` says whether
// CheckPictureHeader should name a type.
struct PictureCase {
    const char* what;
    std::function<Bytes()> make;
    bool accepted;
};

}  // namespace

TEST(MediaCheck, PictureHeadersAgainstTheCaps) {
    // The cases weigh claimed sides against bytes held. 8192 x 8192 is refused in a 5 kB BMP and
    // in a small PNG, yet a PNG claiming 2048 x 2048 in a few hundred bytes passes.
    const PictureCase cases[] = {
        {"small BMP", [] { return encoded("BMP"); }, true},
        {"small PNG", [] { return encoded("PNG"); }, true},
        {"small JPEG", [] { return encoded("JPG"); }, true},
        {"small GIF", [] { return gif(); }, true},
        {"BMP of 5 kB claiming 1049376 x 600",
         [] { Bytes b = encoded("BMP"); b.resize(5000); put32le(b, 18, 1049376); put32le(b, 22, 600); return b; }, false},
        {"BMP of 70 bytes claiming 30000 x 30000",
         [] { Bytes b = encoded("BMP"); b.resize(70); put32le(b, 18, 30000); put32le(b, 22, 30000); return b; }, false},
        {"BMP claiming 8192 x 8192 uncompressed in 5 kB",
         [] { Bytes b = encoded("BMP"); b.resize(5000); put32le(b, 18, 8192); put32le(b, 22, 8192); return b; }, false},
        {"BMP with rows stored top-down",
         [] { Bytes b = encoded("BMP"); put32le(b, 22, static_cast<std::uint32_t>(-3)); return b; }, true},
        {"BMP claiming the most negative height",
         [] { Bytes b = encoded("BMP"); put32le(b, 22, 0x80000000u); return b; }, false},
        {"BMP claiming sides far past the cap (the size of its rows is not computed)",
         [] { Bytes b = encoded("BMP"); put32le(b, 18, 0x7FFFFFFF); put32le(b, 22, 0x7FFFFFFF); return b; }, false},
        {"BMP claiming zero width", [] { Bytes b = encoded("BMP"); put32le(b, 18, 0); return b; }, false},
        {"BMP cut inside its header", [] { Bytes b = encoded("BMP"); b.resize(20); return b; }, false},
        {"PNG claiming 30000 x 30000", [] { Bytes b = encoded("PNG"); put32be(b, 16, 30000); put32be(b, 20, 30000); return b; }, false},
        {"PNG of a few hundred bytes claiming 8192 x 8192",
         [] { Bytes b = encoded("PNG"); put32be(b, 16, 8192); put32be(b, 20, 8192); return b; }, false},
        {"PNG claiming 2048 x 2048 (below the floor)",
         [] { Bytes b = encoded("PNG"); put32be(b, 16, 2048); put32be(b, 20, 2048); return b; }, true},
        {"JPEG claiming 30000 x 30000",
         [] {
             Bytes b = encoded("JPG");
             // Finds the first baseline frame marker FF C0. The bound keeps writes up to i + 8
             // inside the data. Height sits at i + 5 and width at i + 7, after the marker, the
             // segment length and the precision byte. Without the marker the bytes stay unchanged
             // and the case fails.
             for (std::size_t i = 2; i + 9 < b.size(); ++i)
                 if (b[i] == 0xFF && b[i + 1] == 0xC0) { put16be(b, i + 5, 30000); put16be(b, i + 7, 30000); break; }
             return b;
         }, false},
        {"GIF of a 1 x 1 screen with an image of 65535 x 65535",
         [] { Bytes b = gif(); put16le(b, 32, 65535); put16le(b, 34, 65535); return b; }, false},
        {"GIF with no image", [] { Bytes b = gif(); b.resize(21); b.push_back(';'); return b; }, false},
        {"another format (TGA, PCX, TIFF, ...)", [] { return Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}; }, false},
        {"empty file", [] { return Bytes{}; }, false},
    };
    for (const PictureCase& c : cases) {
        const Bytes b = c.make();
        std::string why;
        const std::string type = platform::CheckPictureHeader(b, why);
        // An empty type means refused; `why` names the reason.
        EXPECT_EQ(!type.empty(), c.accepted) << c.what << ": " << why;
        // A refused header must also stop DecodePicture with PictureError, so the check and the
        // loader agree.
        if (!c.accepted) {
            // The loader refuses it as a picture that cannot be loaded, naming why.
            EXPECT_THROW(platform::DecodePicture(b, c.what), platform::PictureError) << c.what;
            EXPECT_FALSE(why.empty()) << c.what;
        }
    }
}

TEST(MediaCheck, RefusedPictureFileIsAPictureThatCannotBeLoaded) {
    testing_support::TempDir t;
    Bytes b = encoded("BMP");
    b.resize(70);
    put32le(b, 18, 30000);
    put32le(b, 22, 30000);
    testing_support::writeFile(t.path() / "huge.bmp", std::string(b.begin(), b.end()));
    try {
        // The file was written as huge.bmp and is named here in upper case with a "\" separator.
        // The message must quote the claimed sides.
        platform::LoadPicture(t.text() + "\\HUGE.bmp");
        FAIL() << "loaded";
    } catch (const platform::PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("30000 x 30000"), std::string::npos) << e.what();
    }
}

// The mixer on the dummy audio driver for one test, closed however the test ends.
struct Mixer {
    bool open = false;
    bool subsystem = false;
    std::string error;
    Mixer() {
        // Overwrite flag 0: a driver already set in the environment is kept.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        // `open` is true only when both the subsystem and the mixer came up. `error` keeps SDL's
        // reason otherwise.
        open = subsystem && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) == 0;
        if (!open) error = SDL_GetError();
    }
    // Undoes in reverse order, and only the steps that succeeded. Copying is deleted so each close
    // happens once.
    ~Mixer() {
        if (open) Mix_CloseAudio();
        if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;
};

// Every picture and sound of the bundled worlds passes the checks and decodes.
TEST(MediaCheck, BundledWorldsPassUnchanged) {
    const Mixer mixer;
    ASSERT_TRUE(mixer.open) << mixer.error;
    int pictures = 0, waves = 0;
    for (const char* world : {"data/demo", "data/intro", "game/art", "intro/art"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(TEST_SOURCE_DIR) / world)) {
            std::string ext = e.path().extension().string();
            // The extension is lowered so that upper-case names such as .BMP are counted too.
            for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            Bytes b;
            // Folders and unreadable files are skipped before they are counted.
            if (!e.is_regular_file() || !platform::ReadFileBytes(e.path(), b)) continue;
            std::string why;
            if (ext == ".bmp" || ext == ".dib" || ext == ".gif" || ext == ".jpg" || ext == ".png") {
                ++pictures;
                EXPECT_FALSE(platform::CheckPictureHeader(b, why).empty()) << e.path() << ": " << why;
                EXPECT_NO_THROW(platform::DecodePicture(b, e.path().string())) << e.path();
            } else if (ext == ".wav") {
                ++waves;
                EXPECT_TRUE(platform::CheckWaveHeader(b, why)) << e.path() << ": " << why;
                // The caller owns the returned chunk and frees it with Mix_FreeChunk.
                Mix_Chunk* chunk = platform::DecodeWave(b);
                EXPECT_TRUE(chunk) << e.path() << ": " << Mix_GetError();
                if (chunk) Mix_FreeChunk(chunk);
            }
        }
    }
    // The lower bounds stop an empty or misplaced walk from passing with nothing checked.
    EXPECT_GT(pictures, 50);
    EXPECT_GT(waves, 3);
}

// Our GIF decoder gives every bundled GIF exactly as SDL_image does, and refuses the damaged
// file on which SDL_image's own decoder crashed (found by fuzzing).
TEST(MediaCheck, GifDecoderMatchesSdlImageAndSurvivesDamage) {
    int compared = 0;
    for (const char* world : {"data/demo", "data/intro"}) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(TEST_SOURCE_DIR) / world)) {
            if (e.path().extension() != ".gif") continue;
            Bytes b;
            ASSERT_TRUE(platform::ReadFileBytes(e.path(), b));
            std::string why;
            SDL_Surface* ours = platform::DecodeGif(b, why);
            ASSERT_TRUE(ours) << e.path() << ": " << why;
            // freesrc = 1, so the loader closes the memory stream itself.
            SDL_Surface* theirs = IMG_LoadTyped_RW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1, "GIF");
            ASSERT_TRUE(theirs) << e.path();
            // Both results are converted to ARGB8888 so they can be compared byte for byte,
            // whatever formats the two decoders chose.
            SDL_Surface* a = SDL_ConvertSurfaceFormat(ours, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_Surface* t = SDL_ConvertSurfaceFormat(theirs, SDL_PIXELFORMAT_ARGB8888, 0);
            ASSERT_EQ(a->w, t->w) << e.path();
            ASSERT_EQ(a->h, t->h) << e.path();
            int differ = 0;
            // Each row starts at its surface's own pitch, and only w * 4 bytes are compared, so
            // padding at the row end is ignored. `differ` counts rows, not pixels.
            for (int y = 0; y < a->h; ++y)
                differ += std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(t->pixels) + y * t->pitch,
                                      static_cast<std::size_t>(a->w) * 4) != 0;
            EXPECT_EQ(differ, 0) << e.path() << " rows differ";
            for (SDL_Surface* s : {ours, theirs, a, t}) SDL_FreeSurface(s);
            ++compared;
        }
    }
    EXPECT_GT(compared, 5);

    Bytes damaged;
    ASSERT_TRUE(platform::ReadFileBytes(fs::path(TEST_SOURCE_DIR) / "fuzz/seeds/picture/damaged-lzw.gif", damaged));
    std::string why;
    SDL_Surface* s = platform::DecodeGif(damaged, why);
    EXPECT_FALSE(s) << "decoded a damaged stream";
    // The reason must be this exact text.
    EXPECT_EQ(why, "damaged GIF image data");
    if (s) SDL_FreeSurface(s);
    // Cut anywhere, a good GIF decodes or is refused; the sanitizer build sees any read past its end.
    Bytes good;
    ASSERT_TRUE(platform::ReadFileBytes(fs::path(TEST_SOURCE_DIR) / "data/demo/Att/Lietas/Nazis.gif", good));
    // Cuts every 7th length from 0, the empty input included. The results are only freed; this
    // loop checks that decoding ends without a crash.
    for (std::size_t n = 0; n < good.size(); n += 7) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        if (SDL_Surface* c = platform::DecodeGif(cut, why)) SDL_FreeSurface(c);
    }
}

TEST(MediaCheck, SoundHeadersAgainstTheBytesHeld) {
    // The mixer is opened before DecodeWave is called.
    const Mixer mixer;
    ASSERT_TRUE(mixer.open) << mixer.error;
    struct Case {
        const char* what;
        Bytes bytes;
        bool accepted;
    };
    Bytes fmtOverrun = wave(100, 200);
    // The format chunk's length field is set to 0xFFFFFFF0, far past the end of the file.
    put32le(fmtOverrun, 16, 0xFFFFFFF0u);
    const Case cases[] = {
        {"wave holding its data", wave(700, 1400), true},
        {"1.5 kB wave whose data chunk claims 4 GB", wave(700, 0xFFFFFFFFu), false},
        {"wave whose data chunk claims one byte more than held", wave(700, 1401), false},
        {"wave whose format chunk runs past the end", fmtOverrun, false},
        // Other formats are refused: the mixer's loaders for them leaked on damaged files.
        {"AIFF holding its frames", aiff(600, 600), false},
        {"AIFF claiming 4 G frames", aiff(600, 0xFFFFFFFFu), false},
        {"Ogg", Bytes{'O', 'g', 'g', 'S', 0, 0}, false},
        {"six bytes", Bytes{'R', 'I', 'F', '#', 'F', 'F'}, false},
    };
    for (const Case& c : cases) {
        std::string why;
        // CheckWaveHeader and DecodeWave must agree: a chunk comes back for accepted cases only.
        // Only RIFF waves pass, so even a consistent AIFF is refused.
        EXPECT_EQ(platform::CheckWaveHeader(c.bytes, why), c.accepted) << c.what << ": " << why;
        Mix_Chunk* chunk = platform::DecodeWave(c.bytes);
        EXPECT_EQ(chunk != nullptr, c.accepted) << c.what << ": " << Mix_GetError();
        if (chunk) Mix_FreeChunk(chunk);
    }
}

// A wave made at another rate than the device's is converted on loading; the chunk keeps the
// converted sound only, not the converter's working room (32 times an 11 kHz mono wave).
TEST(MediaCheck, ConvertedWaveHoldsItsSoundOnly) {
    const Mixer mixer;
    ASSERT_TRUE(mixer.open) << mixer.error;
    for (std::uint32_t rate : {11025u, 22050u}) {
        Bytes b = wave(40000, 80000);
        put32le(b, 24, rate);
        // The byte rate follows the rate for 16-bit mono, rate × 2.
        put32le(b, 28, rate * 2);
        Mix_Chunk* chunk = platform::DecodeWave(b);
        ASSERT_TRUE(chunk) << rate << " Hz: " << Mix_GetError();
        // 16-bit stereo at 44.1 kHz: 4 bytes a sample, 44100 / rate samples for each.
        EXPECT_NEAR(chunk->alen, 40000.0 * 4 * 44100 / rate, 64) << rate << " Hz";
        // malloc_usable_size (glibc) measures the real allocation. It must stay within 4096 bytes
        // of alen, so no spare converter room is kept.
        EXPECT_LT(malloc_usable_size(chunk->abuf), chunk->alen + 4096u) << rate << " Hz";
        Mix_FreeChunk(chunk);
    }
}
