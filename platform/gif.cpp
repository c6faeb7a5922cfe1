/*
 * Decodes the first image of a GIF into an 8-bit indexed SDL surface. DecodeGif walks the blocks
 * after the 13-byte header. It keeps the global colour table and the transparent index from a
 * graphic control extension, and skips the sub-blocks of other extensions. At the first image
 * descriptor it reads that image's local table and lays out the row order. An LZW loop then feeds
 * on Bits, which joins the image's sub-blocks into one bit stream. Every read is bounds-checked
 * with has, so cut-short data ends a loop instead of reading past the span.
 */
#include "gif.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <vector>

namespace platform {
namespace {

// Codes are at most 12 bits wide, so the string table and the decode stack hold 4096 entries.
constexpr int kMaxCodes = 4096;

// The image data's sub-blocks as one bit stream, least significant bit first.
class Bits {
public:
    Bits(std::span<const std::uint8_t> b, std::size_t at) : b_(b), at_(at) {}
    // The next code of `size` bits; -1 at the end of the data.
    int read(int size) {
        // count_ is below size (at most 12) before each 8-bit refill, so the buffer never holds
        // more than 19 bits.
        while (count_ < size) {
            if (left_ == 0) {
                // A zero length byte is the terminator of the image's sub-blocks, so the stream
                // ends there.
                if (at_ >= b_.size() || b_[at_] == 0) return -1;
                left_ = b_[at_++];
            }
            if (at_ >= b_.size()) return -1;
            buffer_ |= std::uint32_t(b_[at_++]) << count_;
            count_ += 8;
            --left_;
        }
        // With size 3 the mask is 0b111, and the low three bits of the buffer become the code.
        const int code = static_cast<int>(buffer_ & ((1u << size) - 1));
        buffer_ >>= size;
        count_ -= size;
        return code;
    }

private:
    std::span<const std::uint8_t> b_;
    std::size_t at_;
    std::size_t left_ = 0;  // bytes left in the current sub-block
    std::uint32_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace

SDL_Surface* DecodeGif(std::span<const std::uint8_t> b, std::string& why) {
    // Comparing n with the bytes left after at avoids the overflow that at + n could cause.
    auto has = [&](std::size_t at, std::size_t n) { return at <= b.size() && n <= b.size() - at; };
    if (!has(0, 13)) {
        why = "GIF header cut short";
        return nullptr;
    }
    std::vector<SDL_Color> global, local;
    auto readTable = [&](std::size_t& at, int flags, std::vector<SDL_Color>& table) {
        // The low three flag bits give the table size: flags & 7 = 2 gives 1 << 3 = 8 colours, or
        // 24 bytes.
        const std::size_t n = std::size_t(1) << ((flags & 7) + 1);
        if (!has(at, 3 * n)) return false;
        for (std::size_t i = 0; i < n; ++i) table.push_back({b[at + 3 * i], b[at + 3 * i + 1], b[at + 3 * i + 2], 255});
        at += 3 * n;
        return true;
    };
    std::size_t at = 13;
    if ((b[10] & 0x80) && !readTable(at, b[10], global)) {
        why = "GIF colour table cut short";
        return nullptr;
    }
    int transparent = -1;
    while (has(at, 1)) {
        const std::uint8_t c = b[at++];
        if (c == ';') break;
        if (c == '!') {
            if (!has(at, 1)) break;
            const std::uint8_t label = b[at++];
            // b[at] is the block size, bit 0 of b[at + 1] marks transparency, and b[at + 4] is the
            // index; a later extension overrides an earlier one.
            if (label == 0xF9 && has(at, 5) && b[at] >= 4) transparent = (b[at + 1] & 1) ? b[at + 4] : -1;
            while (has(at, 1) && b[at] != 0) at += 1 + b[at];
            ++at;
            continue;
        }
        if (c != ',') continue;  // stray bytes are skipped, as other decoders do
        if (!has(at, 10)) break;
        // The first four descriptor bytes are the image's position, which is not used; width and
        // height follow, little-endian.
        const int w = b[at + 4] | b[at + 5] << 8, h = b[at + 6] | b[at + 7] << 8;
        const int flags = b[at + 8];
        at += 9;
        if ((flags & 0x80) && !readTable(at, flags, local)) break;
        if (w <= 0 || h <= 0 || !has(at, 1)) break;
        const int minSize = b[at++];
        // Keeping minSize at 11 or below means the first code width, minSize + 1, stays within the
        // 12-bit limit.
        if (minSize < 1 || minSize > 11) {
            why = "GIF code size " + std::to_string(minSize) + " is not allowed";
            return nullptr;
        }
        const std::vector<SDL_Color>& table = local.empty() ? global : local;

        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
        if (!s) {
            why = SDL_GetError();
            return nullptr;
        }
        if (!table.empty())
            SDL_SetPaletteColors(s->format->palette, table.data(), 0, static_cast<int>(std::min<std::size_t>(table.size(), 256)));
        if (transparent >= 0) SDL_SetColorKey(s, SDL_TRUE, static_cast<Uint32>(transparent));

        // Rows in stored order: straight, or the four passes of an interlaced image.
        std::vector<int> rows;
        rows.reserve(static_cast<std::size_t>(h));
        if (flags & 0x40) {
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < h; y += step) rows.push_back(y);
        } else {
            for (int y = 0; y < h; ++y) rows.push_back(y);
        }
        auto* pixels = static_cast<std::uint8_t*>(s->pixels);
        const long long total = static_cast<long long>(w) * h;
        long long written = 0;
        // written / w is the row in stored order, and rows maps it to its y. Interlaced with h =
        // 10, rows is 0,8,4,2,6,1,3,5,7,9, so stored row 1 lands at y = 8. Pixels beyond total are
        // dropped.
        auto put = [&](std::uint8_t v) {
            if (written >= total) return;
            pixels[static_cast<std::size_t>(rows[static_cast<std::size_t>(written / w)]) * s->pitch + written % w] = v;
            ++written;
        };

        // With minSize 2, clear is 4, end is 5, the first new code is 6, and codes start 3 bits
        // wide.
        const int clear = 1 << minSize, end = clear + 1;
        std::array<std::uint16_t, kMaxCodes> prefix{};
        std::array<std::uint8_t, kMaxCodes> suffix{};
        std::array<std::uint8_t, kMaxCodes + 1> stack{};
        for (int i = 0; i < clear; ++i) suffix[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        int size = minSize + 1, next = clear + 2, old = -1;
        std::uint8_t first = 0;
        Bits bits(b, at);
        bool damaged = false;
        while (written < total) {
            const int code = bits.read(size);
            if (code < 0 || code == end) break;
            if (code == clear) {
                size = minSize + 1;
                next = clear + 2;
                old = -1;
                continue;
            }
            // A code at or above clear here has no string yet, so the data is damaged.
            if (old < 0) {  // the first code after a clear is a plain colour
                if (code >= clear) { damaged = true; break; }
                first = static_cast<std::uint8_t>(code);
                put(first);
                old = code;
                continue;
            }
            // A code above next is undefined. code == next is the string being defined, which is
            // valid only while the table has room for it.
            if (code > next || (code == next && next >= kMaxCodes)) { damaged = true; break; }
            std::size_t depth = 0;
            int walk = code;
            if (code == next) {  // the code being defined: the previous string and its first colour
                stack[depth++] = first;
                walk = old;
            }
            // The prefix chain is followed back to a single colour, and its suffixes are pushed so
            // they pop out in stream order.
            while (walk >= clear) {
                if (depth >= kMaxCodes) { damaged = true; break; }
                stack[depth++] = suffix[static_cast<std::size_t>(walk)];
                walk = prefix[static_cast<std::size_t>(walk)];
            }
            if (damaged) break;
            first = static_cast<std::uint8_t>(walk);
            stack[depth++] = first;
            while (depth > 0) put(stack[--depth]);
            if (next < kMaxCodes) {  // a full table stays as it is until the next clear
                prefix[static_cast<std::size_t>(next)] = static_cast<std::uint16_t>(old);
                suffix[static_cast<std::size_t>(next)] = first;
                ++next;
                // The width grows when the next entry needs another bit: at size 3 it becomes 4
                // once next reaches 8.
                if (next == (1 << size) && size < 12) ++size;
            }
            old = code;
        }
        if (damaged) {
            SDL_FreeSurface(s);
            why = "damaged GIF image data";
            return nullptr;
        }
        return s;
    }
    // This is reached at the trailer, at data cut short, or at an image descriptor with zero width
    // or height.
    why = "no image in the GIF";
    return nullptr;
}

}  // namespace platform
