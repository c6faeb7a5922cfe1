#pragma once
// Our own decoder of a GIF's first image: SDL_image's crashes on some damaged files (found by
// fuzzing), and a world's pictures come from other players.
#include <cstdint>
#include <span>
#include <string>

struct SDL_Surface;

namespace platform {

// An 8-bit surface of the first image's size with its colour table (the transparent colour as
// colour key), as SDL_image gives it; a stream that ends early leaves the rest colour 0.
// nullptr with why set when there is no image or the data is damaged.
SDL_Surface* DecodeGif(std::span<const std::uint8_t> bytes, std::string& why);

}  // namespace platform
