#!/bin/bash
# The intro's memory against its floor: the peak resident size (VmHWM) of the intro playing the
# demo show skipped through every chapter (Enter at every step, each landing second drawn, its
# picture decoded) to the credits' last boundary and held there a few seconds, beside a minimal SDL
# program on the same path run as long and given the same keys: a full-screen window whose
# software renderer gets an 800 x 600 frame uploaded and presented 60 times a second, which also
# does what the intro must (the sound device opened, a font found through fontconfig and opened,
# a show picture decoded by the picture library, the device closed at the end). Each runs under
# its own Xvfb. Prints both and the ratio. Target: within 2x the floor.
# Usage: tools/intro-memory.sh [bin dir]   (default: build/bin of this checkout; SKIP_PAUSE=s sets
# the pause after each Enter, 0.5 by default, HOLD=s the seconds before the first and after the
# last, 3 by default; SHOT=file.png keeps a picture of the intro's screen as it is measured)
set -euo pipefail
SKIP_PAUSE=${SKIP_PAUSE:-0.5}
HOLD=${HOLD:-3}
SKIPS=32  # one more than the chapters: the last lands past the credits' last boundary

# ---------------------------------------------------------------- inside one X server
if [[ ${1:-} == --inside ]]; then
    # --inside <out file> <folder> <program> [args...]: runs the program in the folder, gives it
    # the keys once its window shows, and writes its peak resident size in kB.
    out=$2 dir=$3 prog=$4
    shift 4
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    cd "$dir"
    "$prog" "$@" > "$out.log" 2>&1 &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true' EXIT
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^(INTRO|floor)$' | head -1)
    [[ -n $wid ]] || { echo "no window" >> "$out.log"; exit 1; }
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
    sleep "$HOLD"
    for ((i = 0; i < SKIPS; ++i)); do
        xdotool key Return
        sleep "$SKIP_PAUSE"
    done
    sleep "$HOLD"
    kill -0 "$pid" 2>/dev/null || { echo "ended before it was measured" >> "$out.log"; exit 1; }
    awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" > "$out"
    [[ -z ${SHOT:-} ]] || import -window root "$SHOT" 2>/dev/null || true
    exit 0
fi

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
for tool in xvfb-run xdotool cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
done
[[ -x $BIN/intro ]] || { echo "$BIN/intro not built" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The floor: what any program showing the intro's frames in software needs.
cat > "$WORK/floor.c" <<'C'
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <stdio.h>
/* floor <picture>: what the intro must do besides its frames: the sound device, a font found
   through fontconfig, a picture decoded; then the frames. */
static Uint32 frame[800 * 600];
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) { fprintf(stderr, "no sound\n"); return 1; }
    FcInit();
    FcPattern* want = FcNameParse((const FcChar8*)"Courier New");
    FcConfigSubstitute(NULL, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result;
    FcPattern* found = FcFontMatch(NULL, want, &result);
    FcChar8* file = NULL;
    if (!found || FcPatternGetString(found, FC_FILE, 0, &file) != FcResultMatch) { fprintf(stderr, "no font\n"); return 1; }
    if (TTF_Init() != 0) return 1;
    TTF_Font* font = TTF_OpenFont((const char*)file, 11);
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!font || !picture) { fprintf(stderr, "no font or picture\n"); return 1; }
    SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Rihga, 2000.gada 17.aprihlis", white);
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, mode.w, mode.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 800, 600) : NULL;
    if (!texture || !text) return 1;
    SDL_RenderSetLogicalSize(renderer, 800, 600);
    for (Uint32 n = 0;; ++n) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) {
                Mix_CloseAudio();
                return 0;
            }
        for (int i = 0; i < 800 * 600; ++i) frame[i] = 0xFF000000u | (n + i) % 255;
        SDL_UpdateTexture(texture, NULL, frame, 800 * 4);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, NULL, NULL);
        SDL_RenderPresent(renderer);
        SDL_Delay(16);
    }
}
C
# shellcheck disable=SC2046
cc -O2 -o "$WORK/floor" "$WORK/floor.c" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_mixer SDL2_ttf fontconfig)

mkdir -p "$WORK/show" "$WORK/empty"
cp -r "$ROOT/data/intro/att" "$ROOT/data/intro/skana" "$WORK/show/"
SHOT=${SHOT:-} xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$WORK/intro.kb" "$WORK/show" "$BIN/intro" || true
SHOT='' xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$WORK/floor.kb" "$WORK/empty" "$WORK/floor" \
    "$ROOT/data/intro/att/bilde1.dib" || true
intro=$(cat "$WORK/intro.kb" 2>/dev/null || true) floor=$(cat "$WORK/floor.kb" 2>/dev/null || true)
[[ -n $intro && -n $floor ]] || { echo "a program did not run; its output:" >&2; cat "$WORK"/*.log >&2; exit 1; }
awk -v i="$intro" -v f="$floor" 'BEGIN {
    printf "%-34s %8.1f MB\n", "intro skipped through, peak", i / 1024
    printf "%-34s %8.1f MB\n", "its floor, peak", f / 1024
    printf "%-34s %8.2f x\n", "ratio", i / f
    if (i / f > 2) { print "over 2x the floor"; exit 1 }
}'
