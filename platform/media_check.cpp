#include "media_check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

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

}  // namespace

std::string CheckPictureHeader(Bytes bytes, std::string& why) {
    Size size;
    std::string type;
    bool known = false;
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
    } else {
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

bool ReadFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return false;
    struct stat st;
    if (::fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Read to the end, whatever the size said: the file may change under us.
    std::uint8_t buffer[65536];
    // The size is only a hint, and no more than a hint is reserved on its word.
    if (st.st_size > 0 && st.st_size < (64 << 20)) bytes.reserve(static_cast<std::size_t>(st.st_size));
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f.get())) bytes.insert(bytes.end(), buffer, buffer + n);
    return !std::ferror(f.get());
}

}  // namespace platform
