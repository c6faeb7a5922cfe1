#include "sound.h"
#include "test_temp_dir.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>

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
    if (!fs::exists("/usr/bin/lame")) GTEST_SKIP() << "no MP3 encoder (lame) to make a test file";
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
