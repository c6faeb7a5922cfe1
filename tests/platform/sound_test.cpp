#include "cases.h"
#include "sound.h"
#include "test_files.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

// Writes a 16-bit mono PCM wave of a tone, `ms` long.
void writeWave(const fs::path& file, int ms) {
    const std::uint32_t rate = 22050, samples = rate * ms / 1000, dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVE", 4);
    out.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(dataBytes);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) < 25 ? 8000 : -8000));
}

struct DummyAudio {
    DummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }
};

}  // namespace

TEST(Sound, DefaultDeviceAndReplacement) {
    auto rec = std::make_unique<platform::RecordingSound>();
    auto* r = rec.get();
    platform::setSound(std::move(rec));
    EXPECT_EQ(&platform::sound(), r);
    platform::sound().playWave("a.wav", true);
    ASSERT_EQ(r->calls.size(), 1u);
    EXPECT_EQ(r->playingWave, "a.wav");
    platform::setSound(nullptr);  // back to the mixer
    EXPECT_NE(dynamic_cast<platform::RecordingSound*>(&platform::sound()), r);
    EXPECT_FALSE(platform::sound().isOpen());
}

TEST(Sound, MixerClosedAnswersFalseQuietly) {
    auto m = platform::makeMixerSound();
    EXPECT_FALSE(m->isOpen());
    EXPECT_FALSE(m->playWave("whatever.wav", false));
    EXPECT_FALSE(m->playMusic("whatever.mp3", 0));
    EXPECT_EQ(m->musicLengthMs("whatever.mp3"), -1);
    m->stopWave();
    m->stopMusic();
    m->setVolume(40);
    EXPECT_EQ(m->volume(), 40);
}

TEST(Sound, MixerUnderDummyDriver) {
    DummyAudio dummy;
    TempDir t;
    writeWave(t.path() / "Ding.wav", 500);
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open()) << SDL_GetError();
    EXPECT_TRUE(m->isOpen());
    EXPECT_TRUE(m->open());  // again: still open

    EXPECT_TRUE(m->playWave(t.text() + "\\DING.WAV", false));
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_TRUE(m->playWave(t.text() + "\\ding.wav", true));  // replaces the running one
    EXPECT_TRUE(Mix_Playing(0));
    m->stopWave();
    EXPECT_FALSE(Mix_Playing(0));
    EXPECT_FALSE(m->playWave(t.text() + "\\missing.wav", false));

    EXPECT_NEAR(m->musicLengthMs(t.text() + "\\Ding.wav"), 500, 20);
    EXPECT_EQ(m->musicLengthMs(t.text() + "\\missing.mp3"), -1);
    EXPECT_TRUE(m->playMusic(t.text() + "\\Ding.wav", 200));
    EXPECT_TRUE(Mix_PlayingMusic());
    m->stopMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_FALSE(m->playMusic(t.text() + "\\missing.mp3", 0));

    m->setVolume(150);
    EXPECT_EQ(m->volume(), 100);
    EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME);
    m->setVolume(50);
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    m->setVolume(-3);
    EXPECT_EQ(m->volume(), 0);
    EXPECT_EQ(Mix_Volume(0, -1), 0);

    m->close();
    EXPECT_FALSE(m->isOpen());
    EXPECT_FALSE(m->playWave(t.text() + "\\ding.wav", false));
    EXPECT_TRUE(m->open());  // opens again after a close
    m->close();
}

TEST(Sound, Mp3LengthAndStartPosition) {
    DummyAudio dummy;
    // The setup script installs the encoder: a run without it would pass over these positions.
    ASSERT_TRUE(fs::exists("/usr/bin/lame")) << "no MP3 encoder (lame) to make a test file: run scripts/setup.sh";
    TempDir t;
    writeWave(t.path() / "tone.wav", 2000);
    const std::string cmd = "/usr/bin/lame --quiet '" + (t.path() / "tone.wav").string() + "' '" +
                            (t.path() / "Tone.mp3").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open());
    EXPECT_NEAR(m->musicLengthMs(t.text() + "\\TONE.MP3"), 2000, 120);  // encoder delay and padding
    ASSERT_TRUE(m->playMusic(t.text() + "\\tone.mp3", 1200));
    EXPECT_TRUE(Mix_PlayingMusic());
    m->stopMusic();
    m->close();
}

namespace {

// Overwrites the file in place with zeros (no wave any more) and puts its time back: the same
// version by its size and time.
void spoilKeepingStamp(const fs::path& file) {
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    {
        std::ofstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out << std::string(static_cast<std::size_t>(st.st_size), '\0');
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

void setTime(const fs::path& file, long seconds) {
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

}  // namespace

// A wave played again is not read again while its file is the version decoded; a changed file
// is, and so is one the bounded cache has let go.
TEST(Sound, MixerKeepsDecodedWaves) {
    DummyAudio dummy;
    TempDir t;
    const fs::path ding = t.path() / "Ding.wav";
    writeWave(ding, 500);
    setTime(ding, 1000000);
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open()) << SDL_GetError();
    ASSERT_TRUE(m->playWave(t.text() + "\\Ding.wav", false));
    Mix_Chunk* first = Mix_GetChunk(0);
    ASSERT_TRUE(first);
    const Uint32 length = first->alen;

    spoilKeepingStamp(ding);
    ASSERT_TRUE(m->playWave(t.text() + "\\DING.WAV", true)) << "read again";
    EXPECT_EQ(Mix_GetChunk(0), first);
    m->stopWave();
    // Closed and opened again (as after a rest) in the same format: still kept.
    m->close();
    ASSERT_TRUE(m->open());
    EXPECT_TRUE(m->playWave(t.text() + "\\ding.wav", false));

    setTime(ding, 1000001);  // only its time changed: another version, read again
    EXPECT_FALSE(m->playWave(t.text() + "\\ding.wav", false));
    writeWave(ding, 300);
    ASSERT_TRUE(m->playWave(t.text() + "\\ding.wav", false));
    ASSERT_TRUE(Mix_GetChunk(0));
    EXPECT_NEAR(Mix_GetChunk(0)->alen, length * 3 / 5, length / 50);

    // Eight waves are kept: after eight others the first is read again.
    for (int i = 0; i <= 8; ++i) {
        writeWave(t.path() / ("w" + std::to_string(i) + ".wav"), 50);
        ASSERT_TRUE(m->playWave(t.text() + "\\w" + std::to_string(i) + ".wav", false));
    }
    spoilKeepingStamp(t.path() / "w0.wav");
    spoilKeepingStamp(t.path() / "w8.wav");
    EXPECT_FALSE(m->playWave(t.text() + "\\w0.wav", false));
    EXPECT_TRUE(m->playWave(t.text() + "\\w8.wav", false));
    m->close();
}

// ---------------------------------------------------------------- resting

namespace {

// One step of a program's life with a resting device, on a clock of its own. After each step the
// loop's rest() call runs, as the forms loop makes it at every turn.
struct RestStep {
    enum Kind { Open, Wave, Loop, Music, Volume, StopWave, End, Wait } kind;
    long long arg = 0;
    // What rest() then answers: -1 none, else ms from now; and whether the device is open.
    long long dueIn = -1;
    bool deviceOpen = true;
};

struct RestCase : cases::Named {
    std::vector<RestStep> steps;
    const char* calls;  // all calls the device saw, in order
};

std::string callText(const platform::RecordingSound& r) {
    std::string out;
    for (const auto& c : r.calls) {
        if (!out.empty()) out += ' ';
        out += c.what;
        if (!c.file.empty()) out += ':' + c.file;
        if (c.loop) out += ":loop";
        if (c.what == "volume" || (c.what == "music" && c.ms != 0)) out += ':' + std::to_string(c.ms);
    }
    return out;
}

using S = RestStep;
constexpr long long R = platform::kSoundRestMs;

const RestCase restCases[] = {
    {"QuietAfterOpenRests",
     {{S::Open, 0, R}, {S::Wait, R - 1, 1}, {S::Wait, 1, -1, false}},
     "open close"},
    {"PlayOnceRestPlayAgainKeepsVolume",
     {{S::Open, 0, R}, {S::Volume, 40, R}, {S::Wave, 0, -1}, {S::Wait, 5000, -1}, {S::End, 0, R},
      {S::Wait, R, -1, false}, {S::Wave, 0, -1}},
     "open volume:40 wave:a.wav close open volume:40 wave:a.wav"},
    {"PlayingAgainBeforeTheRestKeepsItOpen",
     {{S::Open, 0, R}, {S::Wave, 0, -1}, {S::End, 0, R}, {S::Wait, R - 10, 10}, {S::Wave, 0, -1},
      {S::Wait, 10, -1}, {S::End, 0, R}},
     "open wave:a.wav wave:a.wav"},
    {"LoopedWaveNeverRests",
     {{S::Open, 0, R}, {S::Loop, 0, -1}, {S::End, 0, -1}, {S::Wait, 100000, -1}, {S::End, 0, -1}},
     "open wave:a.wav:loop"},
    {"StoppedLoopRests",
     {{S::Open, 0, R}, {S::Loop, 0, -1}, {S::Wait, 100000, -1}, {S::StopWave, 0, R}, {S::Wait, R, -1, false}},
     "open wave:a.wav:loop stopwave close"},
    {"MusicFromAPositionThenRest",
     {{S::Open, 0, R}, {S::Wait, R, -1, false}, {S::Music, 1200, -1}, {S::Wait, 3000, -1}, {S::End, 0, R},
      {S::Wait, R, -1, false}},
     "open close open volume:100 music:m.mp3:1200 close"},
};

class Resting : public ::testing::TestWithParam<RestCase> {};

TEST_P(Resting, Sequence) {
    auto owned = std::make_unique<platform::RecordingSound>();
    platform::RecordingSound& r = *owned;
    platform::RestingSound s(std::move(owned), R);
    long long now = 1000;
    int i = 0;
    for (const RestStep& step : GetParam().steps) {
        switch (step.kind) {
            case S::Open: EXPECT_TRUE(s.open()); break;
            case S::Wave: EXPECT_TRUE(s.playWave("a.wav", false)); break;
            case S::Loop: EXPECT_TRUE(s.playWave("a.wav", true)); break;
            case S::Music: EXPECT_TRUE(s.playMusic("m.mp3", static_cast<long>(step.arg))); break;
            case S::Volume: s.setVolume(static_cast<int>(step.arg)); break;
            case S::StopWave: s.stopWave(); break;
            case S::End: r.finish(); break;
            case S::Wait: now += step.arg; break;
        }
        const long long due = s.rest(now);
        EXPECT_EQ(due < 0 ? -1 : due - now, step.dueIn) << "step " << i;
        EXPECT_EQ(r.isOpen(), step.deviceOpen) << "step " << i;
        EXPECT_TRUE(s.isOpen()) << "step " << i;  // resting is not closing
        ++i;
    }
    EXPECT_EQ(callText(r), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Sound, Resting, ::testing::ValuesIn(restCases),
                         cases::byName);

TEST(Sound, RestingDeviceThatCannotOpen) {
    auto owned = std::make_unique<platform::RecordingSound>();
    platform::RecordingSound& r = *owned;
    platform::RestingSound s(std::move(owned), R);
    r.canOpen = false;
    EXPECT_FALSE(s.open());  // told at the first open
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(s.rest(0), -1);
    // Opened, rested, and then the device is gone: the play fails, and is tried again later.
    r.canOpen = true;
    ASSERT_TRUE(s.open());
    s.rest(0);
    s.rest(R);
    ASSERT_FALSE(r.isOpen());
    r.canOpen = false;
    EXPECT_FALSE(s.playWave("a.wav", false));
    EXPECT_EQ(s.rest(R + 10), -1);
    r.canOpen = true;
    EXPECT_TRUE(s.playWave("a.wav", false));
    EXPECT_EQ(r.playingWave, "a.wav");
    // A close by the program stays closed: plays fail, nothing opens behind its back.
    s.close();
    EXPECT_FALSE(s.isOpen());
    s.playWave("a.wav", false);
    EXPECT_FALSE(r.isOpen());
    EXPECT_EQ(r.calls.back().what, "wave");  // no open before it
}

// Held for a frame: a wave still to be decoded is checked at once and sounds right after the
// frame; a decoded one, a stop, a later wave and the end of the hold act as without it.
TEST(Sound, MixerHoldsAWaveForAFrame) {
    DummyAudio dummy;
    TempDir t;
    writeWave(t.path() / "Ding.wav", 300);
    writeWave(t.path() / "Dong.wav", 200);
    writeWave(t.path() / "Kept.wav", 100);
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open()) << SDL_GetError();
    ASSERT_TRUE(m->playWave(t.text() + "\\kept.wav", false));  // decoded before the hold
    m->stopWave();

    m->holdWavesForFrame();
    EXPECT_FALSE(m->playWave(t.text() + "\\missing.wav", false)) << "checked at once";
    ASSERT_TRUE(m->playWave(t.text() + "\\KEPT.WAV", false));
    EXPECT_TRUE(Mix_Playing(0)) << "a decoded wave needs no wait";
    ASSERT_TRUE(m->playWave(t.text() + "\\ding.wav", true));
    EXPECT_FALSE(Mix_Playing(0)) << "held: nothing decoded before the frame";
    EXPECT_TRUE(m->playing()) << "a held wave keeps the device awake";
    m->stopWave();
    EXPECT_FALSE(m->playing());
    ASSERT_TRUE(m->playWave(t.text() + "\\ding.wav", false));
    ASSERT_TRUE(m->playWave(t.text() + "\\dong.wav", true));  // replaces the held one

    m->startHeldWave();
    ASSERT_TRUE(Mix_Playing(0));
    ASSERT_TRUE(Mix_GetChunk(0));
    const Uint32 dong = Mix_GetChunk(0)->alen;
    ASSERT_TRUE(m->playWave(t.text() + "\\ding.wav", false));
    EXPECT_TRUE(Mix_Playing(0)) << "the hold ends with the frame";
    EXPECT_NEAR(Mix_GetChunk(0)->alen, dong * 3 / 2, dong / 50);

    writeWave(t.path() / "Dang.wav", 100);
    m->holdWavesForFrame();
    ASSERT_TRUE(m->playWave(t.text() + "\\dang.wav", false));
    m->close();  // drops a held wave with the rest
    ASSERT_TRUE(m->open());
    m->startHeldWave();
    EXPECT_FALSE(Mix_Playing(0));
    m->close();
}

// The real device rests and comes back with the volume; the intro's setting keeps it open.
TEST(Sound, MixerRestsAndReopens) {
    DummyAudio dummy;
    TempDir t;
    writeWave(t.path() / "Ding.wav", 100);
    auto m = platform::makeMixerSound();
    ASSERT_TRUE(m->open()) << SDL_GetError();
    m->setVolume(50);
    m->stopWave();
    EXPECT_EQ(m->rest(0), R);
    EXPECT_EQ(m->rest(R), -1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);  // released: no audio thread
    EXPECT_TRUE(m->isOpen());
    ASSERT_TRUE(m->playWave(t.text() + "\\ding.wav", true));
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_TRUE(Mix_Playing(0));
    EXPECT_EQ(Mix_Volume(0, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(m->rest(R * 10), -1);  // the loop sounds on
    EXPECT_TRUE(Mix_Playing(0));
    m->stopWave();
    m->setRestAfterMs(0);
    EXPECT_EQ(m->rest(R * 20), -1);
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    m->close();
}

}  // namespace
