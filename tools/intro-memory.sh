#!/bin/bash
# The intro's memory against its floor: the peak resident size (VmHWM) of the intro playing the
# demo show for a few seconds, beside a minimal SDL program on the same path (a full-screen
# window whose software renderer gets an 800 x 600 frame uploaded and presented 60 times a
# second), each under its own Xvfb. Prints both and the ratio. Target: within 2x the floor.
# Usage: tools/intro-memory.sh [bin dir]   (default: build/bin of this checkout; SECONDS_RUN=n
# sets how long each runs, 6 by default, long enough for the show's first texts and fades)
set -euo pipefail
RUN=${SECONDS_RUN:-6}

# ---------------------------------------------------------------- inside one X server
if [[ ${1:-} == --inside ]]; then
    # --inside <out file> <folder> <program>: runs the program in the folder for the time
    # measured and writes its peak resident size in kB.
    out=$2 dir=$3 prog=$4
    export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
    cd "$dir"
    "$prog" > "$out.log" 2>&1 &
    pid=$!
    sleep "$RUN"
    awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" > "$out"
    kill "$pid" 2>/dev/null || true
    wait "$pid" || true
    exit 0
fi

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
for tool in xvfb-run cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
done
[[ -x $BIN/intro ]] || { echo "$BIN/intro not built" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The floor: what any program showing the intro's frames in software needs.
cat > "$WORK/floor.c" <<'C'
#include <SDL.h>
int main(void) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("floor", 0, 0, mode.w, mode.h, SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, 800, 600) : NULL;
    if (!texture) return 1;
    SDL_RenderSetLogicalSize(renderer, 800, 600);
    static Uint32 frame[800 * 600];
    for (Uint32 n = 0;; ++n) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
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
cc -O2 -o "$WORK/floor" "$WORK/floor.c" $(pkg-config --cflags --libs sdl2)

mkdir -p "$WORK/show" "$WORK/empty"
cp -r "$ROOT/data/intro/." "$WORK/show/"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$WORK/intro.kb" "$WORK/show" "$BIN/intro"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$WORK/floor.kb" "$WORK/empty" "$WORK/floor"
intro=$(cat "$WORK/intro.kb") floor=$(cat "$WORK/floor.kb")
[[ -n $intro && -n $floor ]] || { echo "a program did not run; its output:" >&2; cat "$WORK"/*.log >&2; exit 1; }
awk -v i="$intro" -v f="$floor" 'BEGIN {
    printf "%-34s %8.1f MB\n", "intro, peak resident", i / 1024
    printf "%-34s %8.1f MB\n", "minimal SDL software window", f / 1024
    printf "%-34s %8.2f x\n", "ratio", i / f
    if (i / f > 2) { print "over 2x the floor"; exit 1 }
}'
