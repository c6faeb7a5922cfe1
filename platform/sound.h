#pragma once
// Sound of a program: one wave channel (a new wave replaces the running one), MP3 music,
// and the program's own output volume in one-percent steps.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Mix_Chunk;

namespace platform {

// A wave file's bytes decoded by the open mixer into a chunk (free it with Mix_FreeChunk),
// after checking what its header claims against the bytes there are (media_check.h); nullptr
// when refused (also any other sound format) or undecodable.
Mix_Chunk* DecodeWave(std::span<const std::uint8_t> bytes);
// The same from a data path; nullptr when the file is missing or cannot be loaded.
Mix_Chunk* LoadWave(std::string_view dataPath);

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
    // True while a wave or music is sounding (a looped wave always).
    virtual bool playing() const { return false; }
    // Resting: a device that has had nothing to play for a while is released, so that no audio
    // thread feeds it silence, and opens again at the next play. The program's loop calls
    // rest() at each turn with its clock: it releases the device when due and answers when it
    // next needs to be called (-1: not until something happens). 0 ms: never rests.
    virtual void setRestAfterMs(long long ms) { (void)ms; }
    virtual long long rest(long long nowMs) { (void)nowMs; return -1; }
    // Holding for a frame: until the program next shows a frame, a wave not yet decoded is
    // checked at once (a missing or refused file still answers false) but decoded and started
    // only after that frame (startHeldWave), so the frame does not wait on the decoding.
    virtual void holdWavesForFrame() {}
    virtual void startHeldWave() {}
};

// The device of this process: SDL_mixer by default; tests install a recording one.
SoundDevice& sound();
void setSound(std::unique_ptr<SoundDevice> device);
// The SDL_mixer device, resting after kSoundRestMs of silence. It keeps the last few waves it
// decoded (by file path, size and time) for the next play of the same version of the file.
std::unique_ptr<SoundDevice> makeMixerSound();
constexpr long long kSoundRestMs = 1500;
// rest() of the installed device (none installed: -1, and none is made).
long long restSound(long long nowMs);
// The program's loop calls this once a frame is shown: startHeldWave() of the installed device.
void soundFrameShown();

// Rests a device: the device is opened once by the program and from then on looks open; it is
// released after a stretch of silence and opened again, with the program's volume, at the next
// play. The end of a sound is seen at the next rest() call: a device whose sounds end on another
// thread wakes the program's loop then.
class RestingSound : public SoundDevice {
public:
    RestingSound(std::unique_ptr<SoundDevice> inner, long long restAfterMs)
        : inner_(std::move(inner)), restAfterMs_(restAfterMs) {}
    bool open() override;
    bool isOpen() const override { return wanted_; }
    void close() override;
    bool playWave(std::string_view dataPath, bool loop) override;
    void stopWave() override { inner_->stopWave(); }
    bool playMusic(std::string_view dataPath, long startMs) override;
    void stopMusic() override { inner_->stopMusic(); }
    long musicLengthMs(std::string_view dataPath) override;
    void setVolume(int percent) override { inner_->setVolume(percent); }
    int volume() const override { return inner_->volume(); }
    bool playing() const override { return inner_->isOpen() && inner_->playing(); }
    void setRestAfterMs(long long ms) override { restAfterMs_ = ms; }
    long long rest(long long nowMs) override;
    void holdWavesForFrame() override { inner_->holdWavesForFrame(); }
    void startHeldWave() override { inner_->startHeldWave(); }

private:
    bool wake();  // opens a resting device again; false when it cannot
    std::unique_ptr<SoundDevice> inner_;
    long long restAfterMs_;
    bool wanted_ = false;        // opened by the program and not closed by it
    long long quietSince_ = -1;  // when the silence was first seen (-1: sounding or not yet seen)
};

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
    void close() override {
        calls.push_back({"close"}); open_ = false; playingWave.clear(); waveLooping = false; playingMusic.clear();
    }
    bool playing() const override { return !playingWave.empty() || !playingMusic.empty(); }
    // The running sounds come to their end; a looped wave goes on.
    void finish() {
        if (!waveLooping) playingWave.clear();
        playingMusic.clear();
    }
    long musicLength = -1;
private:
    bool open_ = false;
    int volume_ = 100;
};

}  // namespace platform
