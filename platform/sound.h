#pragma once
// Sound of a program: one wave channel (a new wave replaces the running one), MP3 music,
// and the program's own output volume in one-percent steps.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Opens the audio device; false when it cannot be opened (the caller decides what then).
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // Stops everything and releases the audio device (before SDL_Quit); open() may follow again.
    virtual void close() {}
    // Plays a wave file (data path) once or looped, replacing the running one; false on failure.
    virtual bool playWave(std::string_view dataPath, bool loop) = 0;
    virtual void stopWave() = 0;
    // Plays an MP3 (or other music) file from a position in ms; false on failure.
    virtual bool playMusic(std::string_view dataPath, long startMs) = 0;
    virtual void stopMusic() = 0;
    virtual long musicLengthMs(std::string_view dataPath) = 0;  // -1 when unknown
    // The program's output volume, 0..100 percent.
    virtual void setVolume(int percent) = 0;
    virtual int volume() const = 0;
};

// The device of this process: SDL_mixer by default; tests install a recording one.
SoundDevice& sound();
void setSound(std::unique_ptr<SoundDevice> device);
std::unique_ptr<SoundDevice> makeMixerSound();

// Records every call; open() answers as told. For tests.
class RecordingSound : public SoundDevice {
public:
    struct Call { std::string what{}; std::string file{}; bool loop = false; long ms = 0; };
    bool canOpen = true;
    std::vector<Call> calls;
    std::string playingWave;  // "" when none
    bool waveLooping = false;
    std::string playingMusic;
    bool open() override { calls.push_back({"open"}); open_ = canOpen; return open_; }
    bool isOpen() const override { return open_; }
    bool playWave(std::string_view f, bool loop) override {
        calls.push_back({"wave", std::string(f), loop});
        playingWave = f; waveLooping = loop; return true;
    }
    void stopWave() override { calls.push_back({"stopwave"}); playingWave.clear(); waveLooping = false; }
    bool playMusic(std::string_view f, long ms) override {
        calls.push_back({"music", std::string(f), false, ms}); playingMusic = f; return true;
    }
    void stopMusic() override { calls.push_back({"stopmusic"}); playingMusic.clear(); }
    long musicLengthMs(std::string_view) override { return musicLength; }
    void setVolume(int p) override { calls.push_back({"volume", {}, false, p}); volume_ = p; }
    int volume() const override { return volume_; }
    long musicLength = -1;
private:
    bool open_ = false;
    int volume_ = 100;
};

}  // namespace platform
