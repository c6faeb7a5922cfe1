#pragma once
// The show's sound over the program's sound device: tracks by file name, waves by list index.
#include <set>
#include <string>
#include <vector>

#include "audio.h"
#include "sound.h"

namespace intro {

class SoundAudio : public Audio {
public:
    explicit SoundAudio(platform::SoundDevice& device) : device_(device) {}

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
    std::vector<std::string> waves_;
    int playingWave_ = -1;
    std::set<std::string> reported_;  // each failing file is told once, not at every frame
    void report(const std::string& file, const char* what);
};

}  // namespace intro
