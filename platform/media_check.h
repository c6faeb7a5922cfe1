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

#include "files.h"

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

// Reading a file: its first bytes (the header) are read, then only as far as the header says
// the picture or sound can use, so a tail beyond is never read; a file that would need more
// than a world's picture or sound ever does is refused. A FIFO or a device is refused without
// waiting on it.
constexpr std::int64_t kMediaHeadBytes = 1 << 20;
constexpr std::int64_t kMaxPictureFileBytes = 64 << 20;
constexpr std::int64_t kMaxSoundFileBytes = 64 << 20;  // a wave's, and MP3 music's

// How much of a picture file to read, from its first bytes and its size; -1 with the reason in
// why when that would be more than kMaxPictureFileBytes or its pixels would start beyond its
// first bytes. A header the check refuses reads only its first bytes.
std::int64_t PictureBytesToRead(std::span<const std::uint8_t> head, std::int64_t fileBytes, std::string& why);
// The same for a wave: up to the end of its sound data.
std::int64_t WaveBytesToRead(std::span<const std::uint8_t> head, std::int64_t fileBytes, std::string& why);

enum class Media { picture, wave };
// The part of a regular file that `kind` needs (see above) and the stamp of the version read;
// false with the reason in why.
bool ReadMediaFile(const std::filesystem::path& path, Media kind, std::vector<std::uint8_t>& bytes,
                   FileStamp& stamp, std::string& why);

// The whole of a regular file of at most maxBytes; false when it cannot be read.
bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes,
                   std::int64_t maxBytes = kMaxSoundFileBytes);

}  // namespace platform
