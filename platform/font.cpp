#include "font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <tuple>

namespace platform {
namespace {

// All of this module runs under one lock: SDL_ttf fonts are not safe to share between threads.
std::recursive_mutex& fontMutex() {
    static std::recursive_mutex m;
    return m;
}

// ---- fontconfig -------------------------------------------------------------------------------

constexpr const char* kAliases =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
    "<fontconfig>\n"
    "  <alias binding=\"same\">\n"
    "    <family>OCR A Extended</family>\n"
    "    <prefer><family>OCRACondensed</family><family>OCRA</family></prefer>\n"
    "  </alias>\n"
    "</fontconfig>\n";

FcConfig* fontConfig() {
    static FcConfig* config = [] {
        FcInit();
        FcConfig* c = FcConfigGetCurrent();
        if (c) FcConfigParseAndLoadFromMemory(c, reinterpret_cast<const FcChar8*>(kAliases), FcTrue);
        return c;
    }();
    return config;
}

// The face fontconfig gives for a family and style, and the styles SDL_ttf must add itself
// because the face does not have them (OCR-A has no bold or italic face of its own family).
struct FaceChoice {
    std::string file;
    int index = 0;
    bool synthBold = false;
    bool synthItalic = false;
};

// The weight and slant a font file's face has of its own.
void faceStyle(FcConfig* config, const std::string& file, int index, int& weight, int& slant) {
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_WEIGHT, FC_SLANT, nullptr);
    if (pattern && objects) {
        FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
        FcPatternAddInteger(pattern, FC_INDEX, index);
        if (FcFontSet* set = FcFontList(config, pattern, objects)) {
            if (set->nfont > 0) {
                FcPatternGetInteger(set->fonts[0], FC_WEIGHT, 0, &weight);
                FcPatternGetInteger(set->fonts[0], FC_SLANT, 0, &slant);
            }
            FcFontSetDestroy(set);
        }
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
}

const FaceChoice& chooseFace(std::string_view family, bool bold, bool italic) {
    // Caches here live as long as the process (never destroyed: fonts outlive static destructors).
    static auto& cache = *new std::map<std::tuple<std::string, bool, bool>, FaceChoice>;
    auto key = std::make_tuple(std::string(family), bold, italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    FaceChoice choice;
    FcConfig* config = fontConfig();
    if (FcPattern* pattern = FcPatternCreate()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                choice.file = reinterpret_cast<const char*>(file);
            int index = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) choice.index = index;
            FcPatternDestroy(match);
            // The match echoes the weight and slant asked for; the face's own are in its file's
            // pattern. A face not listed counts as upright and regular.
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            if (!choice.file.empty()) faceStyle(config, choice.file, choice.index, weight, slant);
            choice.synthBold = bold && weight < FC_WEIGHT_DEMIBOLD;
            choice.synthItalic = italic && slant == FC_SLANT_ROMAN;
        }
        FcPatternDestroy(pattern);
    }
    return cache.emplace(std::move(key), std::move(choice)).first->second;
}

// ---- UTF-8 ----------------------------------------------------------------------------------

// Decodes the character at text[i]; sets len to its byte count (1 for an invalid byte).
char32_t decodeAt(std::string_view text, std::size_t i, std::size_t& len) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    len = 1;
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return 0xFFFD;
    if (i + extra >= text.size()) return 0xFFFD;
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (b & 0x3F);
    }
    len = static_cast<std::size_t>(extra) + 1;
    return cp;
}

// One line of text as SDL_ttf should see it: tabs as blanks, other control characters and
// line breaks left out.
std::string cleanLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t') out += ' ';
        else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    }
    return out;
}

// ---- SDL_ttf fonts ------------------------------------------------------------------------------

void initTtf() {
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("SDL_ttf cannot start: ") + TTF_GetError());
}

struct OpenFont {
    TTF_Font* font = nullptr;
    int ascent = 0;  // SDL_ttf's baseline row in a rendered line
    int height = 0;
    int inkTop = 0;     // highest row above the baseline of the letters the texts use
    int inkBottom = 0;  // lowest row below the baseline (positive)
};

// The letters the texts are written in: the box of a font is made to hold all of them, so every
// line of one font has the same height and baseline.
constexpr char32_t kLatvian[] = {0x100, 0x101, 0x112, 0x113, 0x12A, 0x12B, 0x16A, 0x16B,
                                 0x10C, 0x10D, 0x160, 0x161, 0x17D, 0x17E, 0x145, 0x146,
                                 0x13B, 0x13C, 0x136, 0x137, 0x122, 0x123, 0x156, 0x157};

bool provides(TTF_Font* font, char32_t c) { return TTF_GlyphIsProvided32(font, c) != 0; }

// A font file mapped into memory once and kept for the process, as its fonts are. Read through
// a file, FreeType seeks and reads again for every glyph that shaping measures: two system calls
// a letter for each text measured. Mapped, only the pages touched are read, once.
SDL_RWops* fontSource(const std::string& file) {
    struct Mapping { const void* data = nullptr; std::size_t size = 0; bool regular = false; };
    static auto& mapped = *new std::map<std::string, Mapping>;
    auto it = mapped.find(file);
    if (it == mapped.end()) {
        Mapping m;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        struct stat st{};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            m.regular = true;
            if (st.st_size > 0 && st.st_size <= INT_MAX) {
                void* p = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (p != MAP_FAILED) {
                    m.data = p;
                    m.size = static_cast<std::size_t>(st.st_size);
                }
            }
        }
        if (fd >= 0) ::close(fd);
        it = mapped.emplace(file, m).first;
    }
    const Mapping& m = it->second;
    if (m.data) return SDL_RWFromConstMem(m.data, static_cast<int>(m.size));
    // A regular file that could not be mapped is read through the file; anything else is no font.
    return m.regular ? SDL_RWFromFile(file.c_str(), "rb") : nullptr;
}

// Size in quarter points at 96 dpi: whole points as SDL_ttf takes them, fractions (a font of 8 points
// is 8.25 in Windows-style data) at a quarter of the resolution and 4x the size,
// which gives FreeType the same character size.
TTF_Font* openTtf(const FaceChoice& face, int quarterPoints) {
    SDL_RWops* source = fontSource(face.file);
    if (!source) return nullptr;
    if (quarterPoints % 4 == 0) return TTF_OpenFontIndexDPIRW(source, 1, quarterPoints / 4, face.index, 96, 96);
    return TTF_OpenFontIndexDPIRW(source, 1, quarterPoints, face.index, 24, 24);
}

const OpenFont& openFont(const FaceChoice& face, int quarterPoints, bool bold, bool italic) {
    const int style = (face.synthBold && bold ? TTF_STYLE_BOLD : 0) |
                      (face.synthItalic && italic ? TTF_STYLE_ITALIC : 0);
    static auto& cache = *new std::map<std::tuple<std::string, int, int, int>, OpenFont>;
    auto key = std::make_tuple(face.file, face.index, quarterPoints, style);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    initTtf();
    OpenFont f;
    f.font = openTtf(face, quarterPoints);
    if (!f.font) {
        // A file fontconfig named but FreeType cannot open: take a font that is always there.
        const FaceChoice& dejavu = chooseFace("DejaVu Sans", false, false);
        if (dejavu.file != face.file) f.font = openTtf(dejavu, quarterPoints);
    }
    if (!f.font)
        throw std::runtime_error("Cannot open font " + face.file + ": " + TTF_GetError());
    TTF_SetFontStyle(f.font, style);
    f.ascent = TTF_FontAscent(f.font);
    f.height = TTF_FontHeight(f.font);
    f.inkTop = f.ascent;
    f.inkBottom = f.height - f.ascent;
    auto extend = [&](char32_t c) {
        int minx, maxx, miny, maxy, advance;
        if (!provides(f.font, c) || TTF_GlyphMetrics32(f.font, c, &minx, &maxx, &miny, &maxy, &advance) != 0)
            return;
        f.inkTop = std::max(f.inkTop, maxy);
        f.inkBottom = std::max(f.inkBottom, -miny);
    };
    for (char32_t c = 0x21; c < 0x7F; ++c) extend(c);
    for (char32_t c : kLatvian) extend(c);
    return cache.emplace(std::move(key), f).first->second;
}

// A FontSpec made ready: the chosen font, the fallback fonts for letters it lacks, and the one
// box (baseline and height) every line in it is drawn in.
struct Resolved {
    const OpenFont* primary = nullptr;
    std::vector<const OpenFont*> fallbacks;
    int ascent = 0;  // baseline row in the box
    int height = 0;
};

int quarterPointsOf(double size) {
    long q = std::lround(size * 4.0);
    return static_cast<int>(std::clamp(q, 4L, 4000L));
}

// Families whose texts were placed for a letter pitch that the faces found for them exceed:
// the pitch in em. The show's longest "OCR A Extended" line, 75 letters at 9 points from x 280,
// ends inside its 800 pixels only at up to 0.57 em; the OCR-A faces here are wider (0.72 em,
// 0.64 em condensed), so they are drawn at the size that keeps the designed pitch.
struct DesignedPitch {
    const char* family;
    double em;
};
constexpr DesignedPitch kDesignedPitch[] = {{"OCR A Extended", 0.55}};

std::optional<double> designedPitch(std::string_view family) {
    for (const DesignedPitch& d : kDesignedPitch) {
        std::string_view name = d.family;
        if (name.size() == family.size() &&
            std::equal(name.begin(), name.end(), family.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                   std::tolower(static_cast<unsigned char>(b)); }))
            return d.em;
    }
    return std::nullopt;
}

// The largest size up to the asked one at which the face, in its style, sets letters at no more
// than the pitch (measured over the letters and digits, as a monospaced face sets any text).
int fittedQuarterPoints(const FaceChoice& face, int quarter, bool bold, bool italic, double pitchEm) {
    constexpr const char* sample = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const double letters = 62.0;
    auto widthAt = [&](int q) {
        int w = 0, h = 0;
        return TTF_SizeUTF8(openFont(face, q, bold, italic).font, sample, &w, &h) == 0 ? w : 0;
    };
    auto limitAt = [&](int q) { return pitchEm * (q / 4.0) * 96.0 / 72.0 * letters; };
    const int asked = widthAt(quarter);
    if (asked <= 0 || asked <= limitAt(quarter)) return quarter;
    // A first guess in proportion, then down until it fits.
    int q = std::min(quarter, static_cast<int>(quarter * limitAt(quarter) / asked) + 2);
    while (q > 4 && widthAt(q) > limitAt(quarter)) --q;
    return q;
}

const Resolved& resolve(const FontSpec& spec) {
    static auto& cache = *new std::map<std::tuple<std::string, int, bool, bool>, Resolved>;
    const int quarter = quarterPointsOf(spec.size);
    auto key = std::make_tuple(spec.name, quarter, spec.bold, spec.italic);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;

    Resolved r;
    const FaceChoice& face = chooseFace(spec.name, spec.bold, spec.italic);
    const std::optional<double> pitch = designedPitch(spec.name);
    const int primaryQuarter = pitch ? fittedQuarterPoints(face, quarter, spec.bold, spec.italic, *pitch) : quarter;
    r.primary = &openFont(face, primaryQuarter, spec.bold, spec.italic);
    for (const char* family : {"DejaVu Sans", "Liberation Sans"}) {
        const FaceChoice& fb = chooseFace(family, spec.bold, spec.italic);
        if (fb.file.empty() || fb.file == face.file) continue;
        const OpenFont* f = &openFont(fb, quarter, spec.bold, spec.italic);
        if (std::find(r.fallbacks.begin(), r.fallbacks.end(), f) == r.fallbacks.end())
            r.fallbacks.push_back(f);
    }
    // The box: the chosen font's, grown to the fallback font's when the chosen one lacks
    // letters of the language (then lines mix both fonts).
    int top = r.primary->inkTop, bottom = r.primary->inkBottom;
    bool lacksLetters = std::any_of(std::begin(kLatvian), std::end(kLatvian),
                                    [&](char32_t c) { return !provides(r.primary->font, c); });
    if (lacksLetters && !r.fallbacks.empty()) {
        top = std::max(top, r.fallbacks.front()->inkTop);
        bottom = std::max(bottom, r.fallbacks.front()->inkBottom);
    }
    r.ascent = top;
    r.height = top + bottom;
    return cache.emplace(std::move(key), std::move(r)).first->second;
}

// A piece of a line drawn in one font.
struct Run {
    const OpenFont* font;
    std::string text;
};

std::vector<Run> splitRuns(const Resolved& r, std::string_view line) {
    std::vector<Run> runs;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t len = 1;
        char32_t c = decodeAt(line, i, len);
        const OpenFont* f = r.primary;
        if (!provides(r.primary->font, c)) {
            for (const OpenFont* fb : r.fallbacks) {
                if (provides(fb->font, c)) { f = fb; break; }
            }
        }
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        runs.back().text.append(line.substr(i, len));
        i += len;
    }
    return runs;
}

int runWidth(const Run& run) {
    int w = 0, h = 0;
    if (TTF_SizeUTF8(run.font->font, run.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Rows SDL_ttf moves the baseline down in a run's surface when a letter rises above the ascent.
int runTopShift(const Run& run) {
    int shift = 0;
    std::size_t i = 0;
    while (i < run.text.size()) {
        std::size_t len = 1;
        char32_t c = decodeAt(run.text, i, len);
        i += len;
        int minx, maxx, miny, maxy, advance;
        if (TTF_GlyphMetrics32(run.font->font, c, &minx, &maxx, &miny, &maxy, &advance) == 0)
            shift = std::max(shift, maxy - run.font->ascent);
    }
    return shift;
}

std::size_t charLength(std::string_view text, std::size_t i) {
    std::size_t len = 1;
    decodeAt(text, i, len);
    return len;
}

int widthOf(const Resolved& r, std::string_view line) {
    int w = 0;
    for (const Run& run : splitRuns(r, line)) w += runWidth(run);
    return w;
}

}  // namespace

std::string fontFileFor(std::string_view family, bool bold, bool italic) {
    std::lock_guard lock(fontMutex());
    return chooseFace(family, bold, italic).file;
}

TextSize measureText(const FontSpec& font, std::string_view utf8) {
    std::lock_guard lock(fontMutex());
    const Resolved& r = resolve(font);
    // Several lines (split at "\r\n", "\n", "\r"): the widest line, and the lines' height.
    TextSize size{0, 0};
    std::size_t start = 0;
    while (true) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        size.w = std::max(size.w, widthOf(r, cleanLine(utf8.substr(start, end == std::string_view::npos ? end : end - start))));
        size.h += r.height;
        if (end == std::string_view::npos) break;
        start = end + ((utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1);
    }
    return size;
}

int lineHeight(const FontSpec& font) {
    std::lock_guard lock(fontMutex());
    return resolve(font).height;
}

SDL_Surface* renderText(const FontSpec& font, std::string_view utf8, std::uint32_t rgb) {
    std::lock_guard lock(fontMutex());
    const std::string line = cleanLine(utf8);
    if (line.empty()) return nullptr;
    const Resolved& r = resolve(font);
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};

    struct Piece { SDL_Surface* surface; int y; };
    std::vector<Piece> pieces;
    int width = 0;
    for (const Run& run : splitRuns(r, line)) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(run.font->font, run.text.c_str(), colour);
        if (!s) continue;  // zero width (e.g. only zero-width marks)
        pieces.push_back({s, r.ascent - run.font->ascent - runTopShift(run)});
        width += s->w;
    }
    if (pieces.empty() || width <= 0) {
        for (Piece& p : pieces) SDL_FreeSurface(p.surface);
        return nullptr;
    }
    if (pieces.size() == 1 && pieces[0].y == 0 && pieces[0].surface->h == r.height &&
        pieces[0].surface->format->format == SDL_PIXELFORMAT_ARGB8888)
        return pieces[0].surface;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, r.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        int x = 0;
        for (Piece& p : pieces) {
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);  // copy the alpha as it is
            SDL_Rect to{x, p.y, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, out, &to);
            x += p.surface->w;
        }
        SDL_SetSurfaceBlendMode(out, SDL_BLENDMODE_BLEND);
    }
    for (Piece& p : pieces) SDL_FreeSurface(p.surface);
    return out;
}

namespace {

// Breaks `text` between letters into lines that fit, each line the letters up to the first one
// that no longer fits (at least one letter a line), until what is left fits; returns the bytes
// taken. A text is never narrower than a piece it starts with, so the longest prefix that fits
// is found by widening from the last line's length and halving, in a few measurements a line:
// a long word costs about its length, not its length times the lines it fills.
template <class Fits>
std::size_t breakLetters(std::string_view text, const Fits& fits, std::vector<std::string>& lines) {
    std::vector<std::size_t> ends;  // the byte after each letter
    for (std::size_t b = 0; b < text.size(); ends.push_back(b)) b += charLength(text, b);

    std::size_t at = 0, first = 0;  // bytes and letters taken
    std::size_t guess = 1;          // letters of the line before
    while (first < ends.size()) {
        const std::size_t left = ends.size() - first;
        auto fitsLetters = [&](std::size_t n) { return fits(text.substr(at, ends[first + n - 1] - at)); };
        // lo letters fit, hi letters do not (left + 1: the rest fits whole).
        std::size_t lo = 0, hi = left + 1;
        std::size_t probe = std::min(guess, left);
        if (fitsLetters(probe)) {
            lo = probe;
            for (std::size_t step = 1; lo < left; step *= 2) {
                probe = std::min(left, lo + step);
                if (!fitsLetters(probe)) { hi = probe; break; }
                lo = probe;
            }
        } else {
            hi = probe;
            for (std::size_t step = 1; hi > 1; step *= 2) {
                probe = hi > step ? hi - step : 1;
                if (fitsLetters(probe)) { lo = probe; break; }
                hi = probe;
            }
        }
        if (lo == left) break;  // the rest fits
        while (hi - lo > 1) {
            const std::size_t mid = lo + (hi - lo) / 2;
            (fitsLetters(mid) ? lo : hi) = mid;
        }
        const std::size_t take = std::max<std::size_t>(lo, 1);
        const std::size_t end = ends[first + take - 1];
        lines.emplace_back(text.substr(at, end - at));
        at = end;
        first += take;
        guess = take;
    }
    return at;
}

}  // namespace

std::vector<std::string> wrapText(const FontSpec& font, std::string_view utf8, int maxWidth) {
    std::lock_guard lock(fontMutex());
    const Resolved& r = resolve(font);
    auto fits = [&](std::string_view s) { return maxWidth <= 0 || widthOf(r, cleanLine(s)) <= maxWidth; };

    std::vector<std::string> lines;
    // Paragraphs end at "\r\n", "\n" or a lone "\r".
    std::size_t start = 0;
    while (true) {
        std::size_t end = utf8.find_first_of("\r\n", start);
        std::string_view para = utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);

        const std::size_t linesBefore = lines.size();
        std::string line;
        bool lineHasWord = false;
        bool paraStart = true;  // blanks before the first word of a paragraph are kept
        std::size_t i = 0;
        while (i < para.size()) {
            std::size_t blanksEnd = para.find_first_not_of(' ', i);
            if (blanksEnd == std::string_view::npos) {  // trailing blanks: keep them if they fit
                std::string with = line + std::string(para.substr(i));
                if (fits(with)) line = std::move(with);
                break;
            }
            std::size_t wordEnd = para.find(' ', blanksEnd);
            if (wordEnd == std::string_view::npos) wordEnd = para.size();
            std::string_view blanks = para.substr(i, blanksEnd - i);
            std::string_view word = para.substr(blanksEnd, wordEnd - blanksEnd);
            i = wordEnd;
            if (!lineHasWord && !paraStart) blanks = {};  // blanks at a line break go
            paraStart = false;

            std::string candidate = line + std::string(blanks) + std::string(word);
            if (fits(candidate)) {
                line = std::move(candidate);
                lineHasWord = true;
                continue;
            }
            std::string rest;
            if (lineHasWord) {
                lines.push_back(std::move(line));
                rest = word;
            } else {
                rest = std::move(candidate);  // leading blanks of the paragraph stay with the word
            }
            // The word on a line of its own; a word wider than the line breaks between letters.
            std::size_t done = breakLetters(rest, fits, lines);
            line = rest.substr(done);
            lineHasWord = !line.empty();
        }
        // An empty paragraph is an empty line; a word broken up to its last letter leaves none.
        if (!line.empty() || lines.size() == linesBefore) lines.push_back(std::move(line));

        if (end == std::string_view::npos) break;
        start = end + ((utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

}  // namespace platform
