#include "sound.h"

#include "files.h"
#include "media_check.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <cctype>
#include <cstdio>

#include <unistd.h>

namespace platform {
namespace {

constexpr int kWaveChannel = 0;

// The end of a sound comes on the audio thread (or inside a halt): it only wakes the program's
// loop, which then looks at what still plays. No SDL_mixer call may be made from here.
std::atomic<Uint32> wakeEvent{0};
void wakeLoop() {
    const Uint32 type = wakeEvent.load();
    if (type == 0 || type == static_cast<Uint32>(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}
void channelFinished(int) { wakeLoop(); }
void musicFinished() { wakeLoop(); }

using Chunk = std::shared_ptr<Mix_Chunk>;

// The device's output format: a decoded wave is converted to it, so it fits no other.
struct OutputFormat {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    bool operator==(const OutputFormat&) const = default;
};

// Waves decoded for the open device, kept for the next play of the same version of the same
// file (a view plays its sound again at every entry). Bounded by entries and bytes; the least
// recently played goes first. A chunk that is playing stays alive through its holder.
class WaveCache {
public:
    static constexpr std::size_t kMaxEntries = 8;
    static constexpr std::size_t kMaxBytes = 32u << 20;

    Chunk find(const std::string& path, const FileStamp& stamp) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->path != path) continue;
            if (!(it->stamp == stamp)) {
                drop(it);  // another version now
                return nullptr;
            }
            entries_.splice(entries_.begin(), entries_, it);
            return it->chunk;
        }
        return nullptr;
    }

    void put(const std::string& path, const FileStamp& stamp, Chunk chunk) {
        const std::size_t bytes = chunk->alen;
        if (bytes > kMaxBytes) return;
        entries_.push_front({path, stamp, std::move(chunk)});
        bytes_ += bytes;
        while (entries_.size() > kMaxEntries || bytes_ > kMaxBytes) drop(std::prev(entries_.end()));
    }

    // Empties the cache when the device's format is no longer the one the waves were made for.
    void useFormat(const OutputFormat& format) {
        if (format == format_) return;
        entries_.clear();
        bytes_ = 0;
        format_ = format;
    }

private:
    struct Entry {
        std::string path;
        FileStamp stamp;
        Chunk chunk;
    };
    void drop(std::list<Entry>::iterator it) {
        bytes_ -= it->chunk->alen;
        entries_.erase(it);
    }
    std::list<Entry> entries_;
    std::size_t bytes_ = 0;
    OutputFormat format_;
};

// Music streams from a descriptor this program opened: a FIFO or a device is refused without
// waiting on it, and a file larger than any track a world ships is not played.
Mix_Music* openMusic(std::string_view dataPath, FileStamp& stamp) {
    const std::filesystem::path path = resolvePath(dataPath);
    const int fd = openRegularFile(path, stamp);
    if (fd < 0) return nullptr;
    if (stamp.size > kMaxSoundFileBytes) {
        ::close(fd);
        SDL_SetError("the file is larger than music may be");
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFP(file, SDL_TRUE);
    if (!rw) {
        std::fclose(file);
        return nullptr;
    }
    // As the mixer's own loading by name: the type an MP3's name says, others by their bytes.
    std::string ext = path.extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const Mix_MusicType type = ext == ".mp3" || ext == ".mpg" || ext == ".mpeg" ? MUS_MP3 : MUS_NONE;
    return Mix_LoadMUSType_RW(rw, type, 1);
}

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
        OutputFormat format;
        if (Mix_QuerySpec(&format.frequency, &format.format, &format.channels)) waves_.useFormat(format);
        applyVolume();
        if (wakeEvent.load() == 0) wakeEvent = SDL_RegisterEvents(1);
        Mix_ChannelFinished(channelFinished);
        Mix_HookMusicFinished(musicFinished);
        return true;
    }

    bool isOpen() const override { return open_; }

    void close() override {
        if (!open_) return;
        // Unhooked first: the halts below need not wake the loop.
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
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
        const std::filesystem::path path = resolvePath(dataPath);
        const FileState state = fileState(path);
        if (!state.regular) return false;
        const std::string key = path.string();
        if (Chunk cached = waves_.find(key, state.stamp)) return start(std::move(cached), loop);
        Held wave{key, {}, {}, loop};
        if (!readWave(path, wave.bytes, wave.stamp)) return false;
        if (holding_) {
            held_ = std::move(wave);
            return true;
        }
        return start(decode(wave), loop);
    }

    void stopWave() override {
        if (!open_) return;
        held_.reset();
        Mix_HaltChannel(kWaveChannel);
        chunk_.reset();
    }

    void holdWavesForFrame() override { holding_ = true; }

    void startHeldWave() override {
        holding_ = false;
        if (!held_) return;
        const Held wave = std::move(*held_);
        held_.reset();
        if (open_) start(decode(wave), wave.loop);
    }

    bool playMusic(std::string_view dataPath, long startMs) override {
        if (!open_) return false;
        stopMusic();
        FileStamp stamp;
        music_ = openMusic(dataPath, stamp);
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
        const FileState state = fileState(path);
        if (!state.regular) return -1;
        auto key = std::make_tuple(path, state.stamp.mtimeSec, state.stamp.mtimeNsec, state.stamp.size);
        auto it = lengths_.find(key);
        if (it != lengths_.end()) return it->second;
        long ms = -1;
        FileStamp stamp;
        if (Mix_Music* m = openMusic(dataPath, stamp)) {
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

    // Every channel counts, also those the intro plays its own waves on.
    // A held wave counts: it sounds right after the frame.
    bool playing() const override {
        return open_ && (held_ || Mix_Playing(-1) > 0 || Mix_PlayingMusic());
    }

private:
    // A wave asked for while holding for a frame: its checked bytes, decoded after the frame.
    struct Held {
        std::string key;
        std::vector<std::uint8_t> bytes;
        FileStamp stamp;
        bool loop = false;
    };

    static bool readWave(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, FileStamp& stamp) {
        std::string why;
        if (!ReadMediaFile(path, Media::wave, bytes, stamp, why) || !CheckWaveHeader(bytes, why)) {
            SDL_SetError("%s", why.c_str());
            return false;
        }
        return true;
    }

    // Decodes for the open device and keeps the result for the next play of this version.
    Chunk decode(const Held& wave) {
        Mix_Chunk* decoded = DecodeWave(wave.bytes);
        if (!decoded) return nullptr;
        Chunk chunk(decoded, Mix_FreeChunk);
        waves_.put(wave.key, wave.stamp, chunk);
        return chunk;
    }

    bool start(Chunk chunk, bool loop) {
        if (!chunk) return false;
        chunk_ = std::move(chunk);
        if (Mix_PlayChannel(kWaveChannel, chunk_.get(), loop ? -1 : 0) < 0) {
            chunk_.reset();
            return false;
        }
        return true;
    }

    void applyVolume() {
        if (!open_) return;
        const int v = (volume_ * MIX_MAX_VOLUME + 50) / 100;
        Mix_Volume(-1, v);
        Mix_VolumeMusic(v);
    }

    bool open_ = false;
    int volume_ = 100;
    Chunk chunk_;  // the wave on channel 0
    bool holding_ = false;
    std::optional<Held> held_;
    Mix_Music* music_ = nullptr;
    WaveCache waves_;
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

Mix_Chunk* DecodeWave(std::span<const std::uint8_t> bytes) {
    std::string why;
    if (!CheckWaveHeader(bytes, why)) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    if (bytes.size() > 0x7FFFFFFF) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // Closed here: the mixer does not free a source it cannot read four bytes from.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
    SDL_RWclose(rw);
    // A wave converted to the device's rate keeps the converter's working buffer, several
    // times the sound it holds (32 times for 11 kHz mono): cut to the sound. The mixer frees
    // its own buffers with SDL_free.
    if (chunk && chunk->allocated && chunk->abuf && chunk->alen > 0)
        if (void* tight = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(tight);
    return chunk;
}

Mix_Chunk* LoadWave(std::string_view dataPath) {
    std::vector<std::uint8_t> bytes;
    FileStamp stamp;
    std::string why;
    if (!ReadMediaFile(resolvePath(dataPath), Media::wave, bytes, stamp, why)) {
        SDL_SetError("%s", why.c_str());
        return nullptr;
    }
    return DecodeWave(bytes);
}


std::unique_ptr<SoundDevice> makeMixerSound() {
    return std::make_unique<RestingSound>(std::make_unique<MixerSound>(), kSoundRestMs);
}

bool RestingSound::open() {
    // The first open goes straight to the device, so that one that cannot open is told.
    if (wanted_) return wake();
    wanted_ = inner_->open();
    quietSince_ = -1;
    return wanted_;
}

void RestingSound::close() {
    if (inner_->isOpen()) inner_->close();
    wanted_ = false;
    quietSince_ = -1;
}

bool RestingSound::wake() {
    quietSince_ = -1;
    if (inner_->isOpen()) return true;
    if (!inner_->open()) return false;
    inner_->setVolume(inner_->volume());  // the program's volume, whatever the device did with it
    return true;
}

bool RestingSound::playWave(std::string_view dataPath, bool loop) {
    if (wanted_ && !wake()) return false;
    return inner_->playWave(dataPath, loop);
}

bool RestingSound::playMusic(std::string_view dataPath, long startMs) {
    if (wanted_ && !wake()) return false;
    return inner_->playMusic(dataPath, startMs);
}

long RestingSound::musicLengthMs(std::string_view dataPath) {
    if (wanted_ && !wake()) return -1;
    return inner_->musicLengthMs(dataPath);
}

long long RestingSound::rest(long long nowMs) {
    if (!wanted_ || restAfterMs_ <= 0 || !inner_->isOpen()) return -1;
    if (inner_->playing()) {
        quietSince_ = -1;
        return -1;  // its end wakes the loop
    }
    if (quietSince_ < 0) quietSince_ = nowMs;
    if (nowMs - quietSince_ < restAfterMs_) return quietSince_ + restAfterMs_;
    inner_->close();
    quietSince_ = -1;
    return -1;
}

SoundDevice& sound() {
    std::lock_guard lock(deviceMutex());
    auto& d = device();
    if (!d) d = makeMixerSound();
    return *d;
}

long long restSound(long long nowMs) {
    std::lock_guard lock(deviceMutex());
    auto& d = device();
    return d ? d->rest(nowMs) : -1;
}

void soundFrameShown() {
    std::lock_guard lock(deviceMutex());
    if (auto& d = device()) d->startHeldWave();
}

void setSound(std::unique_ptr<SoundDevice> replacement) {
    std::lock_guard lock(deviceMutex());
    device() = std::move(replacement);
}

}  // namespace platform
