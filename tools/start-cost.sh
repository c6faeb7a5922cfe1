#!/bin/bash
# Start-up of the game against its floor: the time from starting the program to its first
# drawn frame, for the game on a fresh copy of the demo world and for a minimal SDL program
# that opens a window of the same size and draws one picture (the start view's) and one line of
# text in a font found through fontconfig, with the same renderer flags (tools/start-cost/floor.c). Both run in turn under one X server of their own,
# several times; the first frame is the return of the first SDL_RenderPresent, seen by a
# preloaded hook (tools/start-cost/first_frame.c) that notes the time and the process's CPU time
# and ends the process there. Prints the medians and their ratios. Target: the game within 1.3x
# of the floor in CPU time to the first frame (the start's own work; the wall time beside it
# swings with whatever else the machine runs, and matches it on an idle one); exits 1 otherwise.
# Usage: tools/start-cost.sh [bin dir]   (default: build/bin of this checkout; RUNS=n sets the
# number of runs of each, 11 by default; SDL_RENDER_DRIVER=software measures that path)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-11}
LIMIT=1.3

BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
[[ -x $BIN/Tuvolk ]] || { echo "$BIN/Tuvolk not built" >&2; exit 1; }
for tool in Xvfb xauth cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
done
# shellcheck source=../tests/e2e/lib/harness.sh
source "$ROOT/tests/e2e/lib/harness.sh"  # e2e_need_x: this script again under its own X server
set -e
e2e_need_x "$0" "$@"

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# shellcheck disable=SC2046
cc -O2 -o "$WORK/floor" "$ROOT/tools/start-cost/floor.c" $(pkg-config --cflags --libs sdl2 SDL2_image SDL2_ttf fontconfig)
cc -O2 -shared -fPIC -o "$WORK/first_frame.so" "$ROOT/tools/start-cost/first_frame.c" -ldl

# The start view's picture, as the floor's one picture.
picture="$ROOT/data/demo/Att/Krasts.jpg"
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

# "wall cpu": microseconds from the start of the program to its first frame, and the CPU time
# it used by then. Runs in the given folder.
first_frame() { # folder program [args...]
    local dir=$1 start end cpu
    shift
    rm -f "$WORK/at"
    start=${EPOCHREALTIME/./}
    ( cd "$dir" && LD_PRELOAD="$WORK/first_frame.so" START_COST_OUT="$WORK/at" exec "$@" ) \
        > "$WORK/out" 2>&1 || true
    [[ -s $WORK/at ]] || { echo "no frame from $*: $(tail -c 300 "$WORK/out")" >&2; exit 1; }
    read -r end cpu < "$WORK/at"
    echo "$((end - start)) $cpu"
}

game_run() {
    local dir="$WORK/world"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -r "$ROOT/data/demo/." "$dir/"
    cp "$BIN/Tuvolk" "$dir/Tuvolk"
    first_frame "$dir" ./Tuvolk
}
floor_run() { first_frame "$WORK" "$WORK/floor" "$picture" 801 606; }

# One of each first, not counted: the files come into the page cache.
game_run > /dev/null
floor_run > /dev/null
: > "$WORK/runs"
for _ in $(seq "$RUNS"); do
    echo "game $(game_run)" >> "$WORK/runs"
    echo "floor $(floor_run)" >> "$WORK/runs"
done

median() { # program column
    awk -v p="$1" -v c="$2" '$1 == p { print $c }' "$WORK/runs" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
awk -v gw="$(median game 2)" -v fw="$(median floor 2)" -v gc="$(median game 3)" -v fc="$(median floor 3)" \
    -v n="$RUNS" -v l="$LIMIT" -v r="${SDL_RENDER_DRIVER:-default}" 'BEGIN {
    printf "start to first frame, median of %d runs each (renderer: %s)\n", n, r
    printf "%-8s %12s %12s\n", "", "wall ms", "CPU ms"
    printf "%-8s %12.1f %12.1f\n", "game", gw / 1000, gc / 1000
    printf "%-8s %12.1f %12.1f\n", "floor", fw / 1000, fc / 1000
    ratio = gc / fc
    printf "%-8s %12.2f %12.2f   target: CPU <= %.1fx the floor: %s\n", "ratio", gw / fw, ratio, l,
        ratio <= l ? "ok" : "MISSED"
    exit !(ratio <= l)
}'
