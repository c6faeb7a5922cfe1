#!/bin/bash
# The real backend in a window under Xvfb: a click and a key sent with xdotool reach the form,
# the window shows what the layer's own software render shows, a resized window scales the
# input with it, and Esc ends the program.
# Usage: forms_window.sh <bin dir> <source dir>
set -euo pipefail

source "$(dirname "$0")/lib/harness.sh"   # its own X server and the waiting helpers

if [[ -z ${E2E_IN_XVFB:-} ]]; then
    BIN=$1
    for tool in Xvfb xauth xdotool import compare convert; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run the setup script" >&2; exit 1; }
    done
    [[ -x $BIN/forms_window_demo ]] || { echo "FAIL: $BIN/forms_window_demo not built" >&2; exit 1; }
fi
e2e_need_x "$0" "$@"

e2e_setup "$@"
BIN=$E2E_BIN
WORK=$E2E_TMP
LOG=$WORK/events.log
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; echo "--- events:" >&2; cat "$LOG" >&2 || true; exit 1; }

# Waits until the log has the line.
wait_for() {
    e2e_until "\"$1\" in the events" grep -qxF "$1" "$LOG" || fail "no \"$1\" in the events"
}

# The colour of one pixel as #RRGGBB.
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}' | head -1; }

# True when a screenshot of the window shows every "x y #RRGGBB" spot given.
window_shows() { # spot...
    local shot="$WORK/wait.png" spot x y want
    import -window "$WID" "$shot" 2>/dev/null || return 1
    for spot in "$@"; do
        read -r x y want <<<"$spot"
        [[ $(pixel "$shot" "$x" "$y") == "$want" ]] || return 1
    done
}

"$BIN/forms_window_demo" "$LOG" &
PID=$!
E2E_PIDS+=("$PID")
# The demo's shown window, found again on each try: a search can meet a window that is going
# away while the program starts.
demo_window() {
    WID=$(xdotool search --onlyvisible --name '^Forms window demo$' 2>/dev/null | head -1)
    [[ -n $WID ]]
}
e2e_until "the demo window" demo_window || fail "no window"
e2e_until "the first screen" eval 'demo_window && window_shows "45 45 #FF0000" "300 300 #404040"'

xdotool mousemove --window "$WID" 400 300 click 1
wait_for "click 1 6000 4500"
xdotool mousemove --window "$WID" 50 45 click 3
wait_for "image 2 150 75"
xdotool key a
wait_for "key 65 0"
wait_for "press 97"
xdotool key shift+b
wait_for "key 66 1"
wait_for "press 66"

# The window against the layer's own render of the same screen.
xdotool key F2
wait_for "shot"
import -window "$WID" "$WORK/window.png"
[[ $(identify -format '%wx%h' "$WORK/window.png") == 800x600 ]] || fail "window is $(identify -format '%wx%h' "$WORK/window.png")"
for spot in "45 45 #FF0000" "100 45 #00FF00" "45 100 #0000FF" "100 100 #FFFFFF" "300 300 #404040" "495 95 #FFFFFF"; do
    read -r x y want <<<"$spot"
    got=$(pixel "$WORK/window.png" "$x" "$y")
    [[ $got == "$want" ]] || fail "pixel $x,$y is $got, not $want"
done
red=$(convert "$WORK/window.png" -crop 300x60+200+40 -depth 8 txt:- | grep -cE '#(F|E)[0-9A-F]([0-3][0-9A-F]){2}' || true)
(( red > 50 )) || fail "only $red red text pixels in the label"
diff=$(compare -metric AE -fuzz 2% "$WORK/window.png" "$LOG.png" null: 2>&1 || true)
(( ${diff%%.*} < 100 )) || fail "the window differs from the render in $diff pixels"

# Half the size: the same screen scaled down, and a click lands on the same screen point.
xdotool windowsize --sync "$WID" 400 300
e2e_until "the screen scaled down" window_shows "22 22 #FF0000" "150 150 #404040"
xdotool mousemove --window "$WID" 200 150 click 1
wait_for "click 1 6000 4500"
[[ $(grep -c '^click 1 6000 4500$' "$LOG") == 2 ]] || fail "the scaled click went elsewhere"
import -window "$WID" "$WORK/half.png"
for spot in "22 22 #FF0000" "50 50 #FFFFFF" "150 150 #404040"; do
    read -r x y want <<<"$spot"
    got=$(pixel "$WORK/half.png" "$x" "$y")
    [[ $got == "$want" ]] || fail "scaled down, pixel $x,$y is $got, not $want"
done

xdotool key Escape
wait_for "end"
wait_for_exit "$PID" "the demo to end after Esc"
if ! e2e_gone "$PID"; then
    e2e_signal TERM "$PID" || true
    fail "still running after Esc"
fi
wait "$PID" || fail "exit code $?"
echo "--- events:"; cat "$LOG"; echo "differing pixels: $diff"
echo "forms window test passed"
