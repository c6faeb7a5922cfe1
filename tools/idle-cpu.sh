#!/bin/bash
# The CPU an open window with a 1000 ms timer uses while idle: the demo program under Xvfb,
# its CPU time over 10 s from /proc, as a percentage of one core. Target: under 1 %.
# Usage: tools/idle-cpu.sh [bin dir]   (default: build/bin of this checkout)
set -euo pipefail

if [[ ${1:-} != --inside ]]; then
    BIN=${1:-$(cd "$(dirname "$0")/.." && pwd)/build/bin}
    for tool in xvfb-run xdotool; do
        command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
    done
    [[ -x $BIN/forms_window_demo ]] || { echo "$BIN/forms_window_demo not built" >&2; exit 1; }
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$BIN" "$WORK"
fi

BIN=$2
WORK=$3
SECONDS_MEASURED=10
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

"$BIN/forms_window_demo" "$WORK/events.log" --timer &
PID=$!
trap 'kill "$PID" 2>/dev/null || true' EXIT
timeout 20 xdotool search --sync --onlyvisible --name '^Forms window demo$' >/dev/null
sleep 2  # past the start-up work

# utime + stime, fields 14 and 15 of /proc/<pid>/stat (after the command name in parentheses).
cpu_ticks() { sed 's/.*) //' "/proc/$PID/stat" | awk '{ print $12 + $13 }'; }

before=$(cpu_ticks)
ticks_before=$(grep -c '^tick' "$WORK/events.log" || true)
sleep "$SECONDS_MEASURED"
after=$(cpu_ticks)
ticks_after=$(grep -c '^tick' "$WORK/events.log" || true)

hz=$(getconf CLK_TCK)
percent=$(awk -v d=$((after - before)) -v hz="$hz" -v s="$SECONDS_MEASURED" 'BEGIN { printf "%.2f", d / hz / s * 100 }')
echo "idle window with a 1000 ms timer: ${percent} % of one core over ${SECONDS_MEASURED} s ($((ticks_after - ticks_before)) timer ticks)"
kill -TERM "$PID" && wait "$PID" || true  # SDL takes the signal as a close request
trap - EXIT
awk -v p="$percent" 'BEGIN { exit !(p < 1.0) }' || { echo "over the 1 % target" >&2; exit 1; }
