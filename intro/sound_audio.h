#pragma once
// The show's sound: tracks through the program's sound device, and the wave list, loaded once
// and ready to play (a step restarts its wave at every frame of its second).
#include <set>
#include <string>
#include <vector>

#include "audio.h"
#include "sound.h"

struct Mix_Chunk;

namespace intro {

class SoundAudio : public Audio {
public:
    explicit SoundAudio(platform::SoundDevice& device) : device_(device) {}
    ~SoundAudio() override;
    SoundAudio(const SoundAudio&) = delete;
    SoundAudio& operator=(const SoundAudio&) = delete;

    bool openTrack(const std::string& file) override;
    void playTrack(long fromMs) override;
    void stopTrack() override;
    long trackLengthMs() const override;
    bool loadWave(const std::string& file) override;
    void playWave(int index, bool looped) override;
    void stopWave(int index) override;

private:
    platform::SoundDevice& device_;
    std::string track_;  // "" when none is open
    std::vector<Mix_Chunk*> waves_;  // nullptr for a wave kept silent (no sound device)
    std::set<std::string> reported_;  // each failing file is told once, not at every frame
    void report(const std::string& file, const char* what);
};

}  // namespace intro
