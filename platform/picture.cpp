#include "picture.h"

#include "files.h"
#include "gif.h"
#include "media_check.h"
#include "resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace platform {

namespace {
SDL_Surface* resourceSurface(std::string_view name, std::string& why);
}  // namespace

Picture::Picture(SDL_Surface* surface) : surface_(surface) {}
Picture::Picture(Deferred d) : resource_(std::move(d.resource)), surface_(nullptr) {}
Picture::~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
}
SDL_Surface* Picture::surface() const {
    if (!resource_.empty()) {
        std::call_once(decoded_, [this] {
            std::string why;
            surface_ = resourceSurface(resource_, why);
        });
    }
    return surface_;
}
int Picture::width() const {
    const SDL_Surface* s = surface();
    return s ? s->w : 0;
}
int Picture::height() const {
    const SDL_Surface* s = surface();
    return s ? s->h : 0;
}

namespace {

// Converts a freshly loaded surface to ARGB8888 (colour key becomes alpha); frees the input.
SDL_Surface* toArgb(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    if (loaded->format->format == SDL_PIXELFORMAT_ARGB8888) return loaded;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

// Decoded pictures shared between handles: each handle holds its own reference (SDL's surface
// reference count) to the cached surface. Bounded by the bytes of pixels kept.
class DecodedCache {
public:
    struct Key {
        std::string path;
        long long mtimeSec = 0, mtimeNsec = 0, size = 0;
        auto operator<=>(const Key&) const = default;
    };

    // A new reference to the cached surface, or nullptr.
    SDL_Surface* get(const Key& key) {
        std::lock_guard lock(mutex_);
        auto it = map_.find(key);
        if (it == map_.end()) return nullptr;
        lru_.splice(lru_.begin(), lru_, it->second);
        SDL_Surface* s = it->second->second;
        ++s->refcount;
        return s;
    }

    // Keeps a reference to the surface (the caller keeps its own).
    void put(const Key& key, SDL_Surface* surface) {
        std::lock_guard lock(mutex_);
        // Drop older versions of the same file.
        for (auto it = lru_.begin(); it != lru_.end();) {
            if (it->first.path == key.path) it = erase(it);
            else ++it;
        }
        ++surface->refcount;
        lru_.emplace_front(key, surface);
        map_[key] = lru_.begin();
        bytes_ += bytesOf(surface);
        while (bytes_ > kMaxBytes && lru_.size() > 1) erase(std::prev(lru_.end()));
    }

private:
    using Entry = std::pair<Key, SDL_Surface*>;
    static constexpr std::size_t kMaxBytes = 96u << 20;
    static std::size_t bytesOf(const SDL_Surface* s) { return std::size_t(s->pitch) * s->h; }
    std::list<Entry>::iterator erase(std::list<Entry>::iterator it) {
        bytes_ -= bytesOf(it->second);
        map_.erase(it->first);
        SDL_FreeSurface(it->second);
        return lru_.erase(it);
    }

    std::mutex mutex_;
    std::list<Entry> lru_;
    std::map<Key, std::list<Entry>::iterator> map_;
    std::size_t bytes_ = 0;
};

DecodedCache& decoded() {
    static auto& c = *new DecodedCache;  // kept to the end of the process, never destroyed
    return c;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Decodes after the header check; nullptr (why set) when refused or undecodable.
SDL_Surface* decode(std::span<const std::uint8_t> bytes, std::string& why) {
    const std::string type = CheckPictureHeader(bytes, why);
    if (type.empty()) return nullptr;
    if (bytes.size() > 0x7FFFFFFF) {
        why = "the file is too large";
        return nullptr;
    }
    if (type == "GIF") {
        SDL_Surface* s = DecodeGif(bytes, why);
        return s ? toArgb(s) : nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* s = rw ? toArgb(IMG_LoadTyped_RW(rw, 1, type.c_str())) : nullptr;
    if (!s) why = SDL_GetError();
    return s;
}

// The file a data path names, checked to be a regular file; throws PictureError.
std::filesystem::path PictureFile(std::string_view dataPath, FileStamp& stamp) {
    std::filesystem::path path = resolvePath(dataPath);
    const FileState state = fileState(path);
    if (dataPath.empty() || path.empty() || !state.exists)
        throw PictureError("Cannot load picture " + quoted(dataPath) + ": file not found");
    if (state.folder)
        throw PictureError("Cannot load picture " + quoted(dataPath) + ": it names a folder");
    stamp = state.stamp;
    if (!state.regular)
        throw PictureError("Cannot load picture " + quoted(dataPath) + ": not a file");
    return path;
}

// The part of the picture file that decoding needs, and the stamp of the version read.
std::vector<std::uint8_t> ReadPicture(std::string_view dataPath, const std::filesystem::path& path, FileStamp& read) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!ReadMediaFile(path, Media::picture, bytes, read, why))
        throw PictureError("Cannot load picture " + quoted(dataPath) + " (" + path.string() + "): " + why);
    return bytes;
}

}  // namespace

PicturePtr LoadPicture(std::string_view dataPath) {
    FileStamp stamp;
    const std::filesystem::path path = PictureFile(dataPath, stamp);
    const std::string p = path.string();
    DecodedCache::Key key{p, stamp.mtimeSec, stamp.mtimeNsec, stamp.size};
    if (SDL_Surface* s = decoded().get(key)) return std::make_shared<const Picture>(s);

    FileStamp read;
    std::vector<std::uint8_t> bytes = ReadPicture(dataPath, path, read);
    std::string why;
    SDL_Surface* s = decode(bytes, why);
    if (!s) throw PictureError("Cannot load picture " + quoted(dataPath) + " (" + p + "): " + why);
    auto picture = std::make_shared<const Picture>(s);
    decoded().put({p, read.mtimeSec, read.mtimeNsec, read.size}, s);
    return picture;
}

std::vector<std::uint8_t> ReadPictureFile(std::string_view dataPath) {
    FileStamp stamp, read;
    return ReadPicture(dataPath, PictureFile(dataPath, stamp), read);
}

PicturePtr DecodePicture(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::string why;
    SDL_Surface* s = decode(bytes, why);
    if (!s) throw PictureError("Cannot load picture " + quoted(name) + ": " + why);
    return std::make_shared<const Picture>(s);
}

namespace {
// A new reference to the decoded pixels of a built-in picture, or nullptr (why set). Built-in
// pictures never change: each is decoded once, its pixels shared between handles.
SDL_Surface* resourceSurface(std::string_view name, std::string& why) {
    static std::mutex mutex;
    static auto& cache = *new std::map<std::string, SDL_Surface*, std::less<>>;
    {
        std::lock_guard lock(mutex);
        auto it = cache.find(name);
        if (it != cache.end()) {
            ++it->second->refcount;
            return it->second;
        }
    }
    auto bytes = resource(name);
    if (bytes.empty()) {
        why = "no such resource";
        return nullptr;
    }
    SDL_Surface* s = decode(bytes, why);
    if (!s) return nullptr;
    std::lock_guard lock(mutex);
    auto [it, inserted] = cache.emplace(std::string(name), s);
    ++it->second->refcount;  // the handle's reference (the cache keeps the first one)
    if (!inserted) SDL_FreeSurface(s);  // decoded twice at once: keep the first
    return it->second;
}
}  // namespace

PicturePtr LoadResourcePicture(std::string_view name) {
    std::string why;
    SDL_Surface* s = resourceSurface(name, why);
    if (!s) throw PictureError("Cannot load built-in picture " + quoted(name) + ": " + why);
    return std::make_shared<const Picture>(s);
}

std::span<const std::uint8_t> ResourcePictureBytes(std::string_view name) {
    auto bytes = resource(name);
    if (bytes.empty())
        throw PictureError("Cannot load built-in picture " + quoted(name) + ": no such resource");
    return bytes;
}

PicturePtr OwnPicture(std::string_view name) {
    if (resource(name).empty()) return nullptr;
    return PicturePtr(new Picture(Picture::Deferred{std::string(name)}));
}

}  // namespace platform
