// Files a world from a stranger may hold in the place of its own: symbolic links that lead out
// of the program folder, FIFOs, and files with a huge tail of holes (no disk used). Nothing
// outside the folder is read or written, nothing waits on a FIFO, and nothing reads a tail.
#include "cases.h"
#include "files.h"
#include "media_check.h"
#include "peak_memory.h"
#include "picture.h"
#include "sound.h"
#include "test_files.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <map>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::InDir;
using testing_support::maxRssMiB;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

constexpr std::uintmax_t kGiB = 1ull << 30;

// A program folder "spele" inside a test folder whose other files are "outside".
struct Folders {
    TempDir t;
    fs::path outside = t.path();
    fs::path dir = t.path() / "spele";
    fs::path oldFolder = platform::programFolder();
    Folders() {
        fs::create_directories(dir / "Att");
        platform::setProgramFolder(dir);
    }
    ~Folders() { platform::setProgramFolder(oldFolder); }
    std::string data(const std::string& name) const { return platform::programPath(name); }
    std::map<std::string, std::string> outsideFiles() const { return testing_support::filesBelow(outside, dir); }
};

std::string bmp(int w = 4, int h = 3) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    SDL_SaveBMP_RW(s, rw, 0);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

std::string encoded(const char* type) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 10, 200, 30));
    std::string out(1 << 16, '\0');
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
    if (std::string(type) == "PNG") IMG_SavePNG_RW(s, rw, 0);
    else IMG_SaveJPG_RW(s, rw, 0, 90);
    out.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return out;
}

std::string gif() {
    const char text[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    return std::string(text, sizeof text - 1);
}

void put32le(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
}

// 16-bit mono PCM; its data chunk claims `claimed` bytes.
std::string wave(std::uint32_t samples, std::uint32_t claimed) {
    std::string b(44 + samples * 2, '\0');
    b.replace(0, 16, "RIFF\0\0\0\0WAVEfmt ", 16);
    put32le(b, 4, 36 + claimed);
    put32le(b, 16, 16);
    b[20] = 1;
    b[22] = 1;
    put32le(b, 24, 22050);
    put32le(b, 28, 44100);
    b[32] = 2;
    b[34] = 16;
    b.replace(36, 4, "data");
    put32le(b, 40, claimed);
    return b;
}

// The file, then a tail of holes so that it is `total` bytes long.
void writeSparse(const fs::path& file, const std::string& bytes, std::uintmax_t total) {
    writeFile(file, bytes);
    fs::resize_file(file, total);
}

struct DummyAudio {
    DummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

// Runs `call` and tells whether it ended within 10 s. One that waits on the FIFO is released by
// a writer coming and going, so a failing test still ends.
bool endsWithoutWaiting(const fs::path& fifo, const std::function<void()>& call) {
    auto done = std::async(std::launch::async, [&] {
        call();
        SDL_TLSCleanup();  // SDL's error text of a thread it did not make lives until this
    });
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    for (int i = 0; i < 100 && done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready; ++i) {
        const int fd = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    return false;
}

}  // namespace

// ---------------------------------------------------------------- symbolic links

struct LinkCase : cases::Named {
    const char* link;    // in the program folder
    const char* target;  // as the link holds it ("@" stands for the outside folder)
    const char* dataName;  // the name the data gives
    bool found;          // else it names no file
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, OutOfTheFolderNamesNoFile) {
    const LinkCase& c = GetParam();
    Folders f;
    writeFile(f.outside / "profile", "export PATH=/bin\n");
    writeFile(f.outside / "dati" / "x.ini", "[s]\nk=aarpusee\n");
    writeFile(f.dir / "Att" / "Dati.ini", "[s]\nk=iekshaa\n");
    fs::create_directories(f.dir / fs::path(c.link).parent_path());
    std::string target = c.target;
    if (target[0] == '@') target = (f.outside / target.substr(1)).string();
    fs::create_symlink(target, f.dir / c.link);
    const auto before = f.outsideFiles();

    const fs::path resolved = platform::resolvePath(f.data(c.dataName));
    EXPECT_EQ(!resolved.empty(), c.found) << resolved;
    std::string content;
    platform::FileStamp stamp;
    EXPECT_EQ(platform::readWholeFile(resolved, content, stamp), c.found);
    // Even handed the path as it lies, a replacement does not write through a link out.
    std::string plain = c.dataName;
    std::replace(plain.begin(), plain.end(), '\\', '/');
    const fs::path direct = c.found ? resolved : f.dir / plain;
    EXPECT_EQ(platform::staysInItsFolder(direct), c.found);
    EXPECT_EQ(platform::replaceFile(direct, "[s]\nk=v\n"), c.found);
    EXPECT_EQ(f.outsideFiles(), before);
    EXPECT_FALSE(fs::exists(f.outside / "nav.ini"));
    EXPECT_TRUE(fs::is_symlink(f.dir / c.link));
    if (c.found) { EXPECT_EQ(readFile(f.dir / "Att" / "Dati.ini"), "[s]\nk=v\n"); }
}

const LinkCase linkCases[] = {
    {"FileOutByAbsoluteTarget", "spele.sag", "@profile", "spele.sag", false},
    {"FileOutByRelativeTarget", "spele.sag", "../profile", "spele.sag", false},
    {"FolderOut", "dati", "../dati", "dati\\x.ini", false},
    {"FolderOutNewFile", "dati", "../dati", "dati\\jauns.ini", false},
    {"DanglingOut", "tukshs.ini", "../nav.ini", "tukshs.ini", false},
    {"DeeperFolderUpAndOut", "Att/ara", "../../dati", "Att\\ara\\x.ini", false},
    {"ThroughAFolderLinkInsideThenOut", "Att/ara", "../../spele/../dati", "Att\\ara\\x.ini", false},
    {"Loop", "cilpa.ini", "cilpa.ini", "cilpa.ini", false},
    {"FileInside", "iekshaa.ini", "Att/Dati.ini", "IEKSHAA.INI", true},
    {"FolderInside", "mape", "Att", "mape\\dati.ini", true},
    {"OutAndBackIn", "apkaart", "../spele/Att", "apkaart\\Dati.ini", true},
};

INSTANTIATE_TEST_SUITE_P(Names, Links, ::testing::ValuesIn(linkCases), cases::byName);

// A relative path (the intro's files) stays in the current folder by the same rule.
TEST(Links, RelativePathsStayInTheCurrentFolder) {
    TempDir t;
    fs::create_directories(t.path() / "show" / "att");
    writeFile(t.path() / "timeline.txt", "outside\n");
    fs::create_symlink("../timeline.txt", t.path() / "show" / "timeline.txt");
    fs::create_symlink("../nav.txt", t.path() / "show" / "dangling.txt");
    fs::create_symlink("att", t.path() / "show" / "bildes");
    InDir in(t.path() / "show");
    EXPECT_TRUE(platform::resolvePath("timeline.txt").empty());
    EXPECT_TRUE(platform::resolvePath("dangling.txt").empty());
    EXPECT_FALSE(platform::replaceFile("timeline.txt", "x"));
    EXPECT_FALSE(platform::replaceFile("dangling.txt", "x"));
    EXPECT_EQ(readFile(t.path() / "timeline.txt"), "outside\n");
    EXPECT_FALSE(fs::exists(t.path() / "nav.txt"));
    EXPECT_EQ(platform::resolvePath("BILDES\\a.dib").string(), "bildes/a.dib");
    EXPECT_TRUE(platform::replaceFile(platform::resolvePath("BILDES\\a.dib"), "x"));
    EXPECT_EQ(readFile(t.path() / "show" / "att" / "a.dib"), "x");
}

// Pictures and sounds behind a link out are missing files.
TEST(Links, PicturesAndSoundsOutsideAreNotRead) {
    DummyAudio dummy;
    Folders f;
    writeFile(f.outside / "krasts.bmp", bmp());
    writeFile(f.outside / "zvans.wav", wave(100, 200));
    fs::create_symlink("../krasts.bmp", f.dir / "krasts.bmp");
    fs::create_symlink("../zvans.wav", f.dir / "zvans.wav");
    fs::create_symlink("../zvans.wav", f.dir / "muzika.mp3");
    EXPECT_THROW(platform::LoadPicture(f.data("krasts.bmp")), platform::PictureError);
    EXPECT_EQ(platform::LoadWave(f.data("zvans.wav")), nullptr);
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open());
    EXPECT_FALSE(m->playWave(f.data("zvans.wav"), false));
    EXPECT_FALSE(m->playMusic(f.data("muzika.mp3"), 0));
    EXPECT_EQ(m->musicLengthMs(f.data("muzika.mp3")), -1);
    // The same files inside the folder are read.
    fs::copy_file(f.outside / "krasts.bmp", f.dir / "Att" / "k.bmp");
    fs::create_symlink("Att/k.bmp", f.dir / "k.bmp");
    EXPECT_EQ(platform::LoadPicture(f.data("K.BMP"))->width(), 4);
    m->close();
}

// ---------------------------------------------------------------- FIFOs

struct FifoCase : cases::Named {
    std::function<void(const std::string& dataPath)> call;
};

class Fifos : public ::testing::TestWithParam<FifoCase> {};

TEST_P(Fifos, AreRefusedWithoutWaiting) {
    DummyAudio dummy;
    Folders f;
    ASSERT_EQ(::mkfifo((f.dir / "fifo").c_str(), 0600), 0);
    const std::string dataPath = f.data("FIFO");
    EXPECT_TRUE(endsWithoutWaiting(f.dir / "fifo", [&] { GetParam().call(dataPath); }));
    struct stat st {};
    ASSERT_EQ(::lstat((f.dir / "fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "replaced";
}

const FifoCase fifoCases[] = {
    {"WholeFile", [](const std::string& p) {
         std::string content;
         platform::FileStamp stamp;
         EXPECT_FALSE(platform::readWholeFile(platform::resolvePath(p), content, stamp));
     }},
    {"FileBytes", [](const std::string& p) {
         std::vector<std::uint8_t> bytes;
         EXPECT_FALSE(platform::ReadFileBytes(platform::resolvePath(p), bytes));
     }},
    {"Picture", [](const std::string& p) { EXPECT_THROW(platform::LoadPicture(p), platform::PictureError); }},
    {"Wave", [](const std::string& p) { EXPECT_EQ(platform::LoadWave(p), nullptr); }},
    {"Music", [](const std::string& p) {
         auto m = platform::makeMixerSound();
         ASSERT_TRUE(m->open());
         EXPECT_EQ(m->musicLengthMs(p), -1);
         EXPECT_FALSE(m->playMusic(p, 0));
         m->close();
     }},
    {"Replacement", [](const std::string& p) { EXPECT_FALSE(platform::replaceFile(platform::resolvePath(p), "x")); }},
    {"Copy", [](const std::string& p) { EXPECT_FALSE(platform::copyFile(p, platform::programPath("kopija"))); }},
};

INSTANTIATE_TEST_SUITE_P(Loaders, Fifos, ::testing::ValuesIn(fifoCases), cases::byName);

// ---------------------------------------------------------------- sizes

// Files with a tail of 1 GiB of holes: a picture or a wave is read as far as its header says it
// needs; a text file is refused unread; the process never holds the tail.
TEST(Sizes, TailsAreNeverRead) {
    DummyAudio dummy;
    Folders f;
    writeSparse(f.dir / "a.bmp", bmp(), kGiB);
    writeSparse(f.dir / "a.png", encoded("PNG"), kGiB);
    writeSparse(f.dir / "a.jpg", encoded("JPG"), kGiB);
    writeSparse(f.dir / "a.gif", gif(), kGiB);
    writeSparse(f.dir / "a.wav", wave(100, 200), kGiB);
    writeSparse(f.dir / "a.ini", "[s]\nk=v\n", kGiB);
    writeSparse(f.dir / "a.mp3", "ID3", kGiB);
    const long before = maxRssMiB();
    for (const char* name : {"a.bmp", "a.png", "a.jpg", "a.gif"}) {
        auto picture = platform::LoadPicture(f.data(name));
        EXPECT_GE(picture->width(), 1) << name;
    }
    Mix_Chunk* chunk = nullptr;
    {
        auto m = platform::makeMixerSound();
        ASSERT_TRUE(m->open());
        chunk = platform::LoadWave(f.data("a.wav"));
        EXPECT_NE(chunk, nullptr) << Mix_GetError();
        if (chunk) Mix_FreeChunk(chunk);
        EXPECT_FALSE(m->playMusic(f.data("a.mp3"), 0));  // larger than music may be
        m->close();
    }
    std::string content;
    platform::FileStamp stamp;
    EXPECT_FALSE(platform::readWholeFile(f.dir / "a.ini", content, stamp));
    EXPECT_LT(maxRssMiB() - before, 100);
}

struct SizeCase : cases::Named {
    std::function<std::string()> head;
    std::uintmax_t total;
    platform::Media kind;
    bool read;
};

class MediaSizes : public ::testing::TestWithParam<SizeCase> {};

// What a header claims beyond what its format may use is refused before the tail is read.
TEST_P(MediaSizes, ReadAsFarAsTheHeaderNeeds) {
    const SizeCase& c = GetParam();
    TempDir t;
    writeSparse(t.path() / "f", c.head(), c.total);
    std::vector<std::uint8_t> bytes;
    platform::FileStamp stamp;
    std::string why;
    const long before = maxRssMiB();
    EXPECT_EQ(platform::ReadMediaFile(t.path() / "f", c.kind, bytes, stamp, why), c.read) << why;
    EXPECT_LE(static_cast<std::int64_t>(bytes.size()), platform::kMaxPictureFileBytes);
    EXPECT_LT(maxRssMiB() - before, 100);
    if (!c.read) { EXPECT_FALSE(why.empty()); }
}

std::string bmpClaiming(std::uint32_t w, std::uint32_t h, std::uint32_t pixelsAt = 54) {
    std::string b = bmp();
    put32le(b, 10, pixelsAt);
    put32le(b, 18, w);
    put32le(b, 22, h);
    return b;
}

std::string pngClaiming(std::uint32_t w, std::uint32_t h) {
    std::string b = encoded("PNG");
    for (int i = 0; i < 4; ++i) {
        b[16 + i] = static_cast<char>(w >> (24 - 8 * i) & 0xFF);
        b[20 + i] = static_cast<char>(h >> (24 - 8 * i) & 0xFF);
    }
    return b;
}

const SizeCase sizeCases[] = {
    {"SmallBmpTail", [] { return bmp(); }, kGiB, platform::Media::picture, true},
    {"LargestBmpWithinTheCap", [] { return bmpClaiming(4096, 4096); }, 4096ull * 4096 * 3 + 54, platform::Media::picture, true},
    {"BmpPastTheCap", [] { return bmpClaiming(8192, 8192); }, kGiB, platform::Media::picture, false},
    {"BmpPixelsFarIn", [] { return bmpClaiming(4, 3, 1u << 30); }, kGiB + 100, platform::Media::picture, false},
    {"PngClaiming8192Squared", [] { return pngClaiming(8192, 8192); }, kGiB, platform::Media::picture, false},
    {"WaveDataPastTheCap", [] { return wave(100, 1u << 30); }, kGiB + 100, platform::Media::wave, false},
    {"WaveTail", [] { return wave(100, 200); }, kGiB, platform::Media::wave, true},
};

INSTANTIATE_TEST_SUITE_P(Claims, MediaSizes, ::testing::ValuesIn(sizeCases), cases::byName);

// A text file of at most the limit is read; one byte more is a file that cannot be read.
TEST(Sizes, TextFilesUpToTheLimit) {
    TempDir t;
    writeSparse(t.path() / "full.ini", "[s]\nk=v\n", platform::kMaxTextFileBytes);
    writeSparse(t.path() / "over.ini", "[s]\nk=v\n", platform::kMaxTextFileBytes + 1);
    std::string content;
    platform::FileStamp stamp;
    EXPECT_TRUE(platform::readWholeFile(t.path() / "full.ini", content, stamp));
    EXPECT_EQ(content.size(), static_cast<std::size_t>(platform::kMaxTextFileBytes));
    EXPECT_FALSE(platform::readWholeFile(t.path() / "over.ini", content, stamp));
    EXPECT_TRUE(content.empty());
}

// ---------------------------------------------------------------- swaps while the game runs

namespace {

// Another program writing into the game's folder while it runs: it swaps two names (a file or a
// folder and a link out) as fast as it can, until it is stopped.
class Swapper {
public:
    Swapper(const fs::path& a, const fs::path& b)
        : thread_([this, a, b] {
              while (!stop_)
                  if (::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) ++swaps_;
          }) {}
    ~Swapper() { stop(); }
    Swapper(const Swapper&) = delete;
    Swapper& operator=(const Swapper&) = delete;
    int stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return swaps_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> swaps_{0};
    std::thread thread_;
};

struct SwapWork : cases::Named {
    bool folder;  // the folder "Dati" is swapped, else the file "Dati/x" itself
    const char* file;
    std::function<std::string()> inside, outside;  // the file's bytes in and out of the folder
    // One try of the work on the data path; true when it used the file inside, false when it
    // found none; it fails the test when it sees the file outside.
    std::function<bool(const std::string& dataPath, const std::string& insideBytes)> work;
};

class Swapped : public ::testing::TestWithParam<SwapWork> {};

std::string ini(const char* value) { return std::string("[s]\r\nk=") + value + "\r\n"; }

bool readsTheInsideFile(const std::string& p, const std::string& in) {
    std::string content;
    platform::FileStamp stamp;
    if (!platform::readWholeFile(platform::resolvePath(p), content, stamp)) return false;
    EXPECT_EQ(content, in);
    return content == in;
}

// The picture inside is 4 pixels wide, the one outside 8.
bool readsTheInsidePicture(const std::string& p, const std::string&) {
    try {
        const auto picture = platform::LoadPicture(p);
        EXPECT_EQ(picture->width(), 4);
        return picture->width() == 4;
    } catch (const platform::PictureError&) {
        return false;
    }
}

}  // namespace

// For a second, tries the work again and again while the file or its folder is swapped for a
// link out: nothing outside is read or changed, and the work still gets the file inside.
TEST_P(Swapped, NothingOutsideIsReadOrChanged) {
    const SwapWork& c = GetParam();
    DummyAudio dummy;
    Folders f;
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open());
    const std::string in = c.inside(), out = c.outside();
    writeFile(f.dir / "Dati" / c.file, in);
    writeFile(f.outside / "ara" / c.file, out);
    const fs::path swapped = c.folder ? f.dir / "Dati" : f.dir / "Dati" / c.file;
    const fs::path link = c.folder ? f.dir / "saite" : f.dir / "Dati" / "saite";
    fs::create_symlink(c.folder ? f.outside / "ara" : f.outside / "ara" / c.file, link);
    const auto before = f.outsideFiles();
    const std::string dataPath = f.data(std::string("Dati\\") + c.file);
    ASSERT_TRUE(c.work(dataPath, in));

    int used = 0;
    Swapper swapper(swapped, link);
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1); std::chrono::steady_clock::now() < end;)
        used += c.work(dataPath, in);
    const int swaps = swapper.stop();
    EXPECT_GT(swaps, 100);
    EXPECT_GT(used, 0);
    EXPECT_EQ(f.outsideFiles(), before);
    m->close();
}

namespace {

const SwapWork swapWorks[] = {
    {"ReadFileForALink", false, "a.ini", [] { return ini("iekshaa"); }, [] { return ini("aarpusee"); },
     readsTheInsideFile},
    {"ReadFolderForALink", true, "a.ini", [] { return ini("iekshaa"); }, [] { return ini("aarpusee"); },
     readsTheInsideFile},
    {"SaveInAFolderSwappedForALink", true, "spele.sag", [] { return ini("iekshaa"); }, [] { return ini("aarpusee"); },
     [](const std::string& p, const std::string&) {
         std::vector<platform::Replacement> step(2);
         step[0].path = platform::resolvePath(p);
         step[0].content = ini("jauns");
         step[1].path = platform::resolvePath(platform::programPath("Dati\\otrs.dat"));
         step[1].content = ini("otrs");
         platform::replaceFiles(step);
         return platform::replaceFile(platform::resolvePath(p), ini("viens")) && step[0].replaced;
     }},
    {"SaveSwappedForALink", false, "spele.sag", [] { return ini("iekshaa"); }, [] { return ini("aarpusee"); },
     [](const std::string& p, const std::string&) { return platform::replaceFile(platform::resolvePath(p), ini("jauns")); }},
    {"PictureForALink", false, "k.bmp", [] { return bmp(4, 3); }, [] { return bmp(8, 8); }, readsTheInsidePicture},
    {"PictureInAFolderSwappedForALink", true, "k.bmp", [] { return bmp(4, 3); }, [] { return bmp(8, 8); },
     readsTheInsidePicture},
    {"SoundForALink", false, "z.wav", [] { return wave(100, 200); }, [] { return wave(3000, 6000); },
     [](const std::string& p, const std::string&) {
         static Uint32 inside = 0;
         Mix_Chunk* chunk = platform::LoadWave(p);
         if (!chunk) return false;
         if (inside == 0) inside = chunk->alen;  // the first load, before any swap
         EXPECT_EQ(chunk->alen, inside);
         const bool same = chunk->alen == inside;
         Mix_FreeChunk(chunk);
         return same;
     }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(WhileRunning, Swapped, ::testing::ValuesIn(swapWorks), cases::byName);
