#include "sound.h"

#include "files.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

#include <sys/stat.h>

namespace platform {
namespace {

constexpr int kWaveChannel = 0;

class MixerSound : public SoundDevice {
public:
    ~MixerSound() override {
        // At exit after SDL_Quit the device is gone already: nothing left to release.
        if (open_ && SDL_WasInit(SDL_INIT_AUDIO)) close();
    }

    bool open() override {
        if (open_) return true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        open_ = true;
        applyVolume();
        return true;
    }

    bool isOpen() const override { return open_; }

    void close() override {
        if (!open_) return;
        stopWave();
        stopMusic();
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }

    bool playWave(std::string_view dataPath, bool loop) override {
        if (!open_) return false;
        stopWave();  // halts channel 0 at once, so its chunk can go
        const std::string path = resolvePath(dataPath).string();
        chunk_ = Mix_LoadWAV(path.c_str());
        if (!chunk_) return false;
        if (Mix_PlayChannel(kWaveChannel, chunk_, loop ? -1 : 0) < 0) {
            Mix_FreeChunk(chunk_);
            chunk_ = nullptr;
            return false;
        }
        return true;
    }

    void stopWave() override {
        if (!open_) return;
        Mix_HaltChannel(kWaveChannel);
        if (chunk_) {
            Mix_FreeChunk(chunk_);
            chunk_ = nullptr;
        }
    }

    bool playMusic(std::string_view dataPath, long startMs) override {
        if (!open_) return false;
        stopMusic();
        const std::string path = resolvePath(dataPath).string();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) return false;
        // Start and seek under one lock of the audio thread, so no sound from 0 leaks out.
        const double position = std::max(0L, startMs) / 1000.0;
        if (Mix_FadeInMusicPos(music_, 1, 0, position) == 0) return true;
        // A file that cannot seek plays from its start.
        if (startMs > 0 && Mix_PlayMusic(music_, 1) == 0) return true;
        Mix_FreeMusic(music_);
        music_ = nullptr;
        return false;
    }

    void stopMusic() override {
        if (!open_) return;
        Mix_HaltMusic();
        if (music_) {
            Mix_FreeMusic(music_);
            music_ = nullptr;
        }
    }

    long musicLengthMs(std::string_view dataPath) override {
        if (!open_) return -1;
        const std::string path = resolvePath(dataPath).string();
        struct stat st;
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
        auto key = std::make_tuple(path, static_cast<long long>(st.st_mtim.tv_sec),
                                   static_cast<long long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_size));
        auto it = lengths_.find(key);
        if (it != lengths_.end()) return it->second;
        long ms = -1;
        if (Mix_Music* m = Mix_LoadMUS(path.c_str())) {
            double seconds = Mix_MusicDuration(m);
            if (seconds >= 0) ms = std::lround(seconds * 1000.0);
            Mix_FreeMusic(m);
        }
        lengths_[key] = ms;
        return ms;
    }

    void setVolume(int percent) override {
        volume_ = std::clamp(percent, 0, 100);
        applyVolume();
    }

    int volume() const override { return volume_; }

private:
    void applyVolume() {
        if (!open_) return;
        const int v = (volume_ * MIX_MAX_VOLUME + 50) / 100;
        Mix_Volume(-1, v);
        Mix_VolumeMusic(v);
    }

    bool open_ = false;
    int volume_ = 100;
    Mix_Chunk* chunk_ = nullptr;
    Mix_Music* music_ = nullptr;
    std::map<std::tuple<std::string, long long, long long, long long>, long> lengths_;
};

std::mutex& deviceMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<SoundDevice>& device() {
    static std::unique_ptr<SoundDevice> d;
    return d;
}

}  // namespace

std::unique_ptr<SoundDevice> makeMixerSound() { return std::make_unique<MixerSound>(); }

SoundDevice& sound() {
    std::lock_guard lock(deviceMutex());
    auto& d = device();
    if (!d) d = makeMixerSound();
    return *d;
}

void setSound(std::unique_ptr<SoundDevice> replacement) {
    std::lock_guard lock(deviceMutex());
    device() = std::move(replacement);
}

}  // namespace platform
