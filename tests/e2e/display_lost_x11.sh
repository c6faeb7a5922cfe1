#!/usr/bin/env bash
# The X server goes away under the running game, the intro and the forms demo: the game and the
# demo end at once with status 1 (no closing step, so the save keeps what it held) instead of
# hanging in teardown; the intro ends its show as on a close, with its timeline.txt.
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

# A private X server of our own, so that the test can kill it; each program gets a new one.
servers=0
start_x() {
    local xdir="$E2E_TMP/x$((servers += 1))"
    mkdir -p "$xdir"
    local up=0
    E2E_XPID=
    e2e_xvfb "$xdir" || up=$?
    [[ -n $E2E_XPID ]] && E2E_PIDS+=("$E2E_XPID")
    if (( up != 0 )); then
        fail "no X server could be started ($(tail -c 300 "$xdir/log"))"; e2e_done
    fi
    XPID=$E2E_XPID
    export DISPLAY=":$E2E_XDISPLAY" XAUTHORITY="$xdir/client"
}

# True once a visible window of that name shows.
window_shown() { # name
    [[ -n $(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) ]]
}
wait_window() { # name
    e2e_until "a window named $1" window_shown "$1"
}

# Kills the X server and waits for the program to end; sets RC, or fails.
lose_display() { # program pid, name
    e2e_signal KILL "$XPID"
    wait "$XPID" 2>/dev/null
    if ! wait_for_exit "$1" "$2"; then
        fail "$2 still runs after its display went away"
        e2e_signal KILL "$1"
    fi
    wait "$1"; RC=$?
}

# --- the game ---
start_x
dir=$(e2e_demo_world game)
# Started as the other window tests start it: the checksum is taken once the first screen is
# drawn and the start-up's own saving is over.
E2E_XSERVER=$XPID e2e_start_x "$dir"
game=$E2E_GAME
save=$(ls "$dir"/*.sag 2>/dev/null | head -1)
before=$( [[ -n "$save" ]] && md5sum < "$save" )
lose_display "$game" "the game"
if (( RC == 1 )); then pass "the game ended with status 1"; else fail "the game ended with status $RC"; fi
grep -q "display connection was lost" "$dir/.stderr" && pass "it said why" || fail "no word of the lost display"
after=$( [[ -n "$save" ]] && md5sum < "$save" )
[[ "$before" == "$after" ]] && pass "the save is as it was" || fail "the save changed"
ls -A "$dir" | grep -q '^\.tuvolk~' && fail "a temporary file was left" || pass "no temporary file left"
e2e_show_if_failed "$dir"

# --- the intro ---
start_x
show=$(e2e_intro_show)
( cd "$show" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    "$E2E_BIN/intro" > "$show/.stdout" 2> "$show/.stderr" ) &
intro=$!
E2E_PIDS+=("$intro")
if wait_window '^INTRO$' > /dev/null; then
    lose_display "$intro" "the intro"
    if (( RC == 0 )); then pass "the intro ended with status 0"; else fail "the intro ended with status $RC"; fi
    [[ -s "$show/timeline.txt" ]] && pass "timeline.txt written" || fail "no timeline.txt"
else
    e2e_how_ended "$intro"
    fail "no intro window (the intro: $E2E_HOW; $(tail -c 300 "$show/.stderr"))"
fi
e2e_show_if_failed "$show"

# --- the forms layer's own demo program (seen spinning in teardown before) ---
if [[ -x "$E2E_BIN/forms_window_demo" ]]; then
    start_x
    SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
        "$E2E_BIN/forms_window_demo" "$E2E_TMP/demo.log" > "$E2E_TMP/demo.out" 2>&1 &
    demo=$!
    E2E_PIDS+=("$demo")
    if wait_window '^Forms window demo$' > /dev/null; then
        lose_display "$demo" "the forms demo"
        if (( RC == 1 )); then pass "the forms demo ended with status 1"; else fail "the forms demo ended with status $RC"; fi
    else
        e2e_how_ended "$demo"
        fail "no forms demo window (the demo: $E2E_HOW; $(tail -c 300 "$E2E_TMP/demo.out"))"
    fi
fi
e2e_done
