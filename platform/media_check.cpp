#include "media_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

bool has(Bytes b, std::size_t at, std::size_t n) { return at <= b.size() && n <= b.size() - at; }
bool tagAt(Bytes b, std::size_t at, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return has(b, at, n) && std::memcmp(b.data() + at, tag, n) == 0;
}
std::uint32_t le16(Bytes b, std::size_t at) { return b[at] | b[at + 1] << 8; }
std::uint32_t le32(Bytes b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint32_t be16(Bytes b, std::size_t at) { return b[at] << 8 | b[at + 1]; }
std::uint32_t be32(Bytes b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// Width and height as the header claims them; false when the header is cut short or says none.
struct Size {
    long long w = 0, h = 0;
    long long minBytes = 0;  // bytes of pixel data an uncompressed picture of this size needs
    long long bits = 0;      // a BMP's bits a pixel
    std::uint32_t compression = 0;
};

bool bmpSize(Bytes b, Size& s) {
    if (!has(b, 14, 4)) return false;
    const std::uint32_t header = le32(b, 14);
    long long bits = 0;
    std::uint32_t compression = 0;
    if (header == 12) {  // the oldest header: 16-bit sizes
        if (!has(b, 18, 8)) return false;
        s.w = le16(b, 18);
        s.h = le16(b, 20);
        bits = le16(b, 24);
    } else {
        if (!has(b, 18, 16)) return false;
        s.w = static_cast<std::int32_t>(le32(b, 18));
        s.h = static_cast<std::int32_t>(le32(b, 22));
        if (s.h < 0) s.h = -s.h;  // rows stored top-down
        bits = le16(b, 28);
        if (has(b, 30, 4)) compression = le32(b, 30);
    }
    s.bits = bits;
    s.compression = compression;
    // Uncompressed rows (the last one's padding may be missing) must all be in the file.
    if ((compression == 0 || compression == 3) && s.w > 0 && s.h > 0 && s.w <= kMaxPictureSide &&
        s.h <= kMaxPictureSide && bits > 0 && bits <= 64)
        s.minBytes = (s.w * bits + 31) / 32 * 4 * (s.h - 1) + (s.w * bits + 7) / 8;
    return true;
}

bool pngSize(Bytes b, Size& s) {
    if (!has(b, 8, 16) || !tagAt(b, 12, "IHDR")) return false;
    s.w = be32(b, 16);
    s.h = be32(b, 20);
    return true;
}

// The decoder makes the surface of the first image's own size, not the logical screen's.
bool gifSize(Bytes b, Size& s) {
    if (!has(b, 0, 13)) return false;
    std::size_t at = 13;
    if (b[10] & 0x80) at += 3u << ((b[10] & 7) + 1);
    while (has(b, at, 1)) {
        const std::uint8_t c = b[at++];
        if (c == ';') return false;  // the end, and no image
        if (c == '!') {              // an extension: a label, then sub-blocks up to an empty one
            if (!has(b, at, 1)) return false;
            ++at;
            while (has(b, at, 1) && b[at] != 0) at += 1 + b[at];
            ++at;
            continue;
        }
        if (c != ',') continue;  // stray bytes are skipped, as the decoder does
        if (!has(b, at, 8)) return false;
        s.w = le16(b, at + 4);
        s.h = le16(b, at + 6);
        return true;
    }
    return false;
}

bool jpegSize(Bytes b, Size& s) {
    std::size_t at = 2;
    while (true) {
        if (!has(b, at, 1) || b[at] != 0xFF) return false;
        while (has(b, at, 1) && b[at] == 0xFF) ++at;  // fill bytes
        if (!has(b, at, 1)) return false;
        const std::uint8_t marker = b[at++];
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return false;  // image data before any frame size
        if (!has(b, at, 2)) return false;
        const std::size_t length = be16(b, at);
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            if (!has(b, at, 7)) return false;
            s.h = be16(b, at + 3);
            s.w = be16(b, at + 5);
            return true;
        }
        if (length < 2) return false;
        at += length;
    }
}

std::string sizeText(const Size& s) { return std::to_string(s.w) + " x " + std::to_string(s.h); }

// The picture's type and what its header claims; known false when the header is cut short.
std::string pictureType(Bytes bytes, Size& size, bool& known) {
    std::string type;
    known = false;
    if (tagAt(bytes, 0, "BM")) {
        type = "BMP";
        known = bmpSize(bytes, size);
    } else if (tagAt(bytes, 0, "GIF87a") || tagAt(bytes, 0, "GIF89a")) {
        type = "GIF";
        known = gifSize(bytes, size);
    } else if (tagAt(bytes, 0, "\x89PNG\r\n\x1a\n")) {
        type = "PNG";
        known = pngSize(bytes, size);
    } else if (has(bytes, 0, 3) && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        type = "JPG";
        known = jpegSize(bytes, size);
    }
    return type;
}

}  // namespace

std::string CheckPictureHeader(Bytes bytes, std::string& why) {
    Size size;
    bool known = false;
    const std::string type = pictureType(bytes, size, known);
    if (type.empty()) {
        why = "not a BMP, GIF, JPEG or PNG picture";
        return {};
    }
    if (!known) {
        why = "its " + type + " header is incomplete";
        return {};
    }
    if (size.w <= 0 || size.h <= 0) {
        why = "it claims " + sizeText(size) + " pixels";
        return {};
    }
    if (size.w > kMaxPictureSide || size.h > kMaxPictureSide) {
        why = "it claims " + sizeText(size) + " pixels, more than " + std::to_string(kMaxPictureSide) +
              " a side";
        return {};
    }
    const long long fileBytes = static_cast<long long>(bytes.size());
    if (size.minBytes > fileBytes) {
        why = "it claims " + sizeText(size) + " pixels, more than its " + std::to_string(fileBytes) +
              " bytes hold";
        return {};
    }
    if (size.w * size.h > std::max(kPicturePixelsFloor, kPicturePixelsPerByte * fileBytes)) {
        why = "it claims " + sizeText(size) + " pixels from only " + std::to_string(fileBytes) + " bytes";
        return {};
    }
    return type;
}

bool CheckWaveHeader(Bytes bytes, std::string& why) {
    const long long total = static_cast<long long>(bytes.size());
    if (tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE")) {
        for (std::size_t at = 12; has(bytes, at, 8);) {
            const long long length = le32(bytes, at + 4);
            const long long left = total - static_cast<long long>(at) - 8;
            if (length > left) {
                why = "its \"" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
                      "\" chunk claims " + std::to_string(length) + " bytes, the file holds " +
                      std::to_string(left) + " more";
                return false;
            }
            if (tagAt(bytes, at, "data")) return true;
            at += 8 + static_cast<std::size_t>(length) + static_cast<std::size_t>(length & 1);
        }
        return true;  // no sound data: the decoder refuses it
    }
    // Only waves: the mixer's other loaders (AIFF, VOC, and the music decoders it falls back
    // on) leak or read on when a file is damaged, and a world's sounds are waves.
    why = "not a RIFF WAVE sound";
    return false;
}

std::int64_t PictureBytesToRead(Bytes head, std::int64_t fileBytes, std::string& why) {
    const std::int64_t headBytes = std::min<std::int64_t>(fileBytes, static_cast<std::int64_t>(head.size()));
    Size size;
    bool known = false;
    const std::string type = pictureType(head, size, known);
    if (type.empty() || !known || size.w <= 0 || size.h <= 0 || size.w > kMaxPictureSide || size.h > kMaxPictureSide)
        return headBytes;  // the check refuses it from these bytes
    const std::int64_t pixels = size.w * size.h;
    std::int64_t need = 0;
    if (type == "BMP") {
        const std::int64_t start = has(head, 10, 4) ? le32(head, 10) : 0;
        if (start > kMediaHeadBytes) {
            why = "its pixels start " + std::to_string(start) + " bytes in";
            return -1;
        }
        const std::int64_t bits = size.bits > 0 && size.bits <= 64 ? size.bits : 64;
        // Run-length coding (1, 2) takes at most two bytes a pixel and an end for each row.
        const std::int64_t data = size.compression == 1 || size.compression == 2
                                      ? 2 * pixels + 2 * size.h + 64
                                      : (size.w * bits + 31) / 32 * 4 * size.h;
        need = start + data;
    } else if (type == "PNG") {
        // Filtered rows, deflated at worst a little larger, and room for the other chunks.
        static constexpr int channels[] = {1, 0, 3, 1, 2, 0, 4};
        const int colour = has(head, 25, 1) ? head[25] : 6;
        const std::int64_t bits = (has(head, 24, 1) ? head[24] : 16) * (colour <= 6 && channels[colour] ? channels[colour] : 4);
        const std::int64_t raw = size.h * (1 + (size.w * bits + 7) / 8);
        need = kMediaHeadBytes + raw + raw / 8 + 8 * size.h;
    } else if (type == "JPG") {
        need = kMediaHeadBytes + 8 * pixels;  // far beyond what any coding of it takes
    } else {  // GIF: only the first image is decoded; its codes are at most 12 bits a pixel
        need = kMediaHeadBytes + 2 * pixels;
    }
    need = std::min(need, fileBytes);
    if (need > kMaxPictureFileBytes) {
        why = "it is " + std::to_string(fileBytes) + " bytes, more than a picture may be (" +
              std::to_string(kMaxPictureFileBytes) + ")";
        return -1;
    }
    return need;
}

std::int64_t WaveBytesToRead(Bytes head, std::int64_t fileBytes, std::string& why) {
    std::int64_t need = std::min<std::int64_t>(fileBytes, static_cast<std::int64_t>(head.size()));
    if (tagAt(head, 0, "RIFF") && tagAt(head, 8, "WAVE")) {
        need = fileBytes;  // unless the sound data is found in the first bytes
        for (std::size_t at = 12; has(head, at, 8);) {
            const std::int64_t length = le32(head, at + 4);
            if (tagAt(head, at, "data")) {
                need = std::min<std::int64_t>(fileBytes, static_cast<std::int64_t>(at) + 8 + length);
                break;
            }
            at += 8 + static_cast<std::size_t>(length) + static_cast<std::size_t>(length & 1);
        }
    }
    if (need > kMaxSoundFileBytes) {
        why = "its sound data ends " + std::to_string(need) + " bytes in, more than a sound may use (" +
              std::to_string(kMaxSoundFileBytes) + ")";
        return -1;
    }
    return need;
}

bool ReadMediaFile(const std::filesystem::path& path, Media kind, std::vector<std::uint8_t>& bytes, FileStamp& stamp,
                   std::string& why) {
    bytes.clear();
    const int fd = openRegularFile(path, stamp);
    if (fd < 0) {
        why = errno == EINVAL ? "not a file" : "cannot be read";
        return false;
    }
    bool ok = readBytes(fd, std::min(stamp.size, kMediaHeadBytes), bytes);
    if (ok) {
        const std::int64_t need = kind == Media::picture ? PictureBytesToRead(bytes, stamp.size, why)
                                                         : WaveBytesToRead(bytes, stamp.size, why);
        const auto held = static_cast<std::int64_t>(bytes.size());
        ok = need >= 0;
        if (ok && need > held) {
            bytes.reserve(static_cast<std::size_t>(need));
            ok = readBytes(fd, need - held, bytes);
        } else if (ok) {
            bytes.resize(static_cast<std::size_t>(need));
        }
    } else {
        why = "cannot be read";
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes, std::int64_t maxBytes) {
    FileStamp stamp;
    return readWholeFile(path, bytes, stamp, maxBytes);
}

}  // namespace platform
