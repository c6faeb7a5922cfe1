/*
 * Plays the show's sound: a track by file name through the shared device, and waves kept as loaded
 * chunks, each on the mixer channel of its own index. openTrack only checks that the file exists
 * and keeps its name; playTrack hands that name and a start position to the device. When the
 * device is not open, waves are null placeholders, so the step indices still match the wave list.
 */
#include "sound_audio.h"

#include <SDL_mixer.h>

#include <iostream>

#include "files.h"

namespace intro {

// insert's second is false for a file that was already told, so each message prints once.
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

// Gives -1 when no track is open; FormKeyUp then seeks without a bound.
long SoundAudio::trackLengthMs() const {
    if (track_.empty()) return -1;
    return device_.musicLengthMs(track_);
}

// Null entries and a closed device own no chunks. Each channel is halted before its chunk is
// freed.
SoundAudio::~SoundAudio() {
    if (!device_.isOpen()) return;
    for (std::size_t i = 0; i < waves_.size(); ++i) {
        if (!waves_[i]) continue;
        Mix_HaltChannel(static_cast<int>(i));
        Mix_FreeChunk(waves_[i]);
    }
}

bool SoundAudio::loadWave(const std::string& file) {
    if (!device_.isOpen()) {
        // No device: the list still holds its items, which play nothing.
        waves_.push_back(nullptr);
        return true;
    }
    Mix_Chunk* chunk = platform::LoadWave(file);
    if (!chunk) return false;
    // One channel per wave, so a wave restarts only itself.
    const int channel = static_cast<int>(waves_.size());
    // Mix_AllocateChannels(-1) gives the current count. For example, with 8 channels, the ninth
    // wave (channel 8) raises the count to 9.
    if (channel >= Mix_AllocateChannels(-1)) Mix_AllocateChannels(channel + 1);
    waves_.push_back(chunk);
    return true;
}

// A loop count of -1 repeats until the wave is stopped, and 0 plays it once.
void SoundAudio::playWave(int index, bool looped) {
    if (index < 0 || index >= static_cast<int>(waves_.size()) || !waves_[index]) return;
    Mix_PlayChannel(index, waves_[index], looped ? -1 : 0);
}

void SoundAudio::stopWave(int index) {
    if (index < 0 || index >= static_cast<int>(waves_.size()) || !waves_[index]) return;
    Mix_HaltChannel(index);
}

}  // namespace intro
