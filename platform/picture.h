#pragma once
// Pictures loaded from files or built-in resources. A Picture is shared by handle: two controls
// showing "the same picture" hold the same handle, and handles compare by identity.
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

class Picture {
public:
    explicit Picture(SDL_Surface* surface);  // takes ownership
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // nullptr only for a program's own picture that could not be decoded (see OwnPicture).
    SDL_Surface* surface() const;
    int width() const;   // pixels
    int height() const;  // pixels
private:
    friend std::shared_ptr<const Picture> OwnPicture(std::string_view name);
    struct Deferred { std::string resource; };
    explicit Picture(Deferred d);
    std::string resource_;  // a built-in picture decoded at the first look; empty: decoded
    mutable std::once_flag decoded_;
    mutable SDL_Surface* surface_;
};
using PicturePtr = std::shared_ptr<const Picture>;

struct PictureError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Loads BMP (.dib too), JPG, GIF, PNG, ... from a data path (resolved with resolvePath).
// Each call returns a new handle (decoded pixels may be shared). Throws PictureError.
// Every picture's surface is SDL_PIXELFORMAT_ARGB8888 (a colour key becomes alpha). The pixels
// of handles loaded from the same file (or resource) may be one SDL surface (reference counted):
// treat them as read-only.
PicturePtr LoadPicture(std::string_view dataPath);
// The bytes of a picture file at a data path, undecoded, for a caller that decodes them itself
// (DecodePicture) and keeps no pixels between uses. Throws PictureError as LoadPicture does.
std::vector<std::uint8_t> ReadPictureFile(std::string_view dataPath);
// Decodes a picture file's bytes (name only for messages) after checking what its header
// claims against the caps (media_check.h): a picture claiming more cannot be loaded. Throws
// PictureError.
PicturePtr DecodePicture(std::span<const std::uint8_t> bytes, std::string_view name);
// Loads a built-in picture (resource name). Throws PictureError.
PicturePtr LoadResourcePicture(std::string_view name);
// The undecoded bytes of a built-in picture, which live as long as the program. Throws
// PictureError when none of that name is built in.
std::span<const std::uint8_t> ResourcePictureBytes(std::string_view name);
// A program's own art: the built-in picture, or nullptr when no such picture is built in (test
// programs link without the art). Decoded at the first look at its pixels or size, so that art
// no frame has shown yet costs the start nothing; a surface of nullptr then when it cannot be
// decoded (drawn as nothing).
PicturePtr OwnPicture(std::string_view name);

}  // namespace platform
