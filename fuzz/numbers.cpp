// Fuzz target: lenient numbers, whole-number conversion, number text and letter conversion.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pamati.h"

namespace {

// True for well-formed UTF-8.
bool utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const double x = pamati::LenientNumber(text);
    if (!std::isfinite(x)) std::abort();  // never NaN or infinite
    const std::int16_t whole = pamati::LenientWholeNumber(text);
    if (whole != pamati::WholeNumber(x)) std::abort();
    if (auto checked = pamati::TryWholeNumber(x); checked && *checked != whole) std::abort();

    // Number text reads back as a finite number near the value written.
    const std::string plain = pamati::PlainNumberText(x);
    const double back = pamati::LenientNumber(plain);
    if (!std::isfinite(back) || std::fabs(back - x) > 1e-13 * std::fabs(x) + 1e-300) std::abort();
    (void)pamati::BlankNumberText(x);
    if (size >= sizeof(double)) {
        double raw;
        std::memcpy(&raw, data, sizeof raw);
        (void)pamati::RoundHalfEven(raw);
        (void)pamati::WholeNumber(raw);
        (void)pamati::TryWholeNumber(raw);
        if (!std::isfinite(pamati::LenientNumber(pamati::PlainNumberText(raw)))) std::abort();
    }

    // Letters: ASCII text converts to well-formed UTF-8, and pairs never grow past two bytes each.
    const std::string letters = pamati::ConvertDigraphs(text);
    if (letters.size() > text.size()) std::abort();
    bool ascii = true;
    for (char c : text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && !utf8(letters)) std::abort();
    if (size >= 2) (void)pamati::DigraphToLetter(text.substr(0, 2));
    return 0;
}
