#include "sound_audio.h"

#include <iostream>

#include "files.h"

namespace intro {

void SoundAudio::report(const std::string& file, const char* what) {
    if (reported_.insert(file).second) std::cerr << "intro: " << file << " " << what << "\n";
}

bool SoundAudio::openTrack(const std::string& file) {
    // Opening closes the file open before, whether or not the new one opens.
    device_.stopMusic();
    track_.clear();
    if (!platform::fileExists(file)) {
        report(file, "not found");
        return false;
    }
    track_ = file;
    return true;
}

void SoundAudio::playTrack(long fromMs) {
    if (track_.empty() || !device_.isOpen()) return;
    if (!device_.playMusic(track_, fromMs)) report(track_, "cannot be played");
}

void SoundAudio::stopTrack() { device_.stopMusic(); }

long SoundAudio::trackLengthMs() const {
    if (track_.empty()) return -1;
    return device_.musicLengthMs(track_);
}

bool SoundAudio::loadWave(const std::string& file) {
    waves_.push_back(file);
    return true;
}

void SoundAudio::playWave(int index, bool looped) {
    if (index < 0 || index >= static_cast<int>(waves_.size()) || !device_.isOpen()) return;
    playingWave_ = device_.playWave(waves_[index], looped) ? index : -1;
}

void SoundAudio::stopWave(int index) {
    if (index != playingWave_) return;
    device_.stopWave();
    playingWave_ = -1;
}

}  // namespace intro
