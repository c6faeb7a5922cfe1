#pragma once
// What the show needs of its sound: one MP3 player that opens a file, plays from a position
// and stops, and a list of waves that play looped or once.
#include <string>

namespace intro {

class Audio {
public:
    virtual ~Audio() = default;
    // Opens a track, closing the one open before; false when it cannot be opened.
    virtual bool openTrack(const std::string& file) = 0;
    // Plays the open track from a position in milliseconds.
    virtual void playTrack(long fromMs) = 0;
    virtual void stopTrack() = 0;
    // Length of the open track in milliseconds; -1 when unknown or none is open.
    virtual long trackLengthMs() const = 0;
    // Loads a wave; false when it cannot be read.
    virtual bool loadWave(const std::string& file) = 0;
    // Index as loadWave gave them, in order from 0.
    virtual void playWave(int index, bool looped) = 0;
    virtual void stopWave(int index) = 0;
};

}  // namespace intro
