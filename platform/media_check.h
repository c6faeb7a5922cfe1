#pragma once
// Checks on what a picture or sound file's header claims, made before anything is decoded:
// the decoders allocate what a header claims, so a few bytes claiming 30000 x 30000 pixels or
// a 4 GB data chunk would take the machine's memory. Worlds come from other players.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// A picture may claim at most this many pixels a side ...
constexpr long long kMaxPictureSide = 8192;
// ... and no more pixels than this floor or this many per byte of its file (far beyond what
// real compression reaches on a picture worth showing).
constexpr long long kPicturePixelsFloor = 2048LL * 2048;
constexpr long long kPicturePixelsPerByte = 1024;

// The type SDL_image is to decode ("BMP", "GIF", "JPG", "PNG") when the header's claims are
// within the caps; otherwise empty, with the reason in why. Other formats are refused.
std::string CheckPictureHeader(std::span<const std::uint8_t> bytes, std::string& why);

// True for a RIFF WAVE file none of whose chunks, up to its sound data, claims more bytes than
// the file holds; otherwise false with the reason in why. Other sound formats are refused.
bool CheckWaveHeader(std::span<const std::uint8_t> bytes, std::string& why);

// The whole of a regular file; false when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

}  // namespace platform
