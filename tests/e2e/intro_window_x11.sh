#!/usr/bin/env bash
# The intro program in a real window under Xvfb ends cleanly when its window goes away: destroyed
# by another client, or its display connection closed by one; and on a terminate signal that
# comes while its video system is still starting. Each way it writes "timeline.txt" and ends
# with status 0.
set -euo pipefail
source "$(dirname "$0")/lib/harness.sh"   # its own X server and the waiting helpers
if [[ -z ${E2E_IN_XVFB:-} ]]; then
    for tool in Xvfb xauth xdotool import; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run the setup script" >&2; exit 1; }
    done
fi
e2e_need_x "$0" "$@"
e2e_setup "$@"

# Sets wid to the intro's window once it shows something other than black at its middle.
showing() {
    local w
    for w in $(xdotool search --onlyvisible --name '^INTRO$' 2>/dev/null); do
        [[ $(timeout 60 import -window "$w" -crop 1x1+400+300 -depth 8 txt:- 2>/dev/null | tail -1) == *"#000000"* ]] \
            || { wid=$w; return 0; }
    done
    return 1
}

# One run: how the window goes away (an xdotool command on the window).
run_case() { # name xdotool-command
    local name=$1 how=$2 work pid wid status=0 i
    work=$(e2e_intro_show "$name")
    ( cd "$work" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$E2E_BIN/intro" 2>"$work/stderr.txt" ) &
    pid=$!
    E2E_PIDS+=("$pid")  # ended on every way out of the test
    # The window, once it shows the show's first picture.
    wid=
    e2e_until "the show's first picture" showing || true
    [[ -n $wid ]] || { echo "$name: no window showing the show"; cat "$work/stderr.txt"; e2e_signal TERM "$pid"; exit 1; }
    # Without a render device GL would run on the CPU: the show draws in software and never
    # loads a GL library, which would hold most of its memory.
    if ! compgen -G '/dev/dri/renderD*' > /dev/null && grep -qE '/libGL[A-Za-z]*\.so' "/proc/$pid/maps"; then
        echo "$name: a GL library is loaded though there is no render device"; e2e_signal TERM "$pid"; exit 1
    fi
    timeout 60 xdotool "$how" "$wid"
    wait_for_exit "$pid" "the intro to end after $how" || true
    if ! e2e_gone "$pid"; then echo "$name: intro still runs ${E2E_WAIT} s after $how"; e2e_signal KILL "$pid"; exit 1; fi
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "$name: exit status $status"; cat "$work/stderr.txt"; exit 1; }
    [ -f "$work/timeline.txt" ] || { echo "$name: no timeline.txt"; cat "$work/stderr.txt"; exit 1; }
    [ "$(sed -n 3p "$work/timeline.txt")" = "####... faila beigas" ] || { echo "$name: timeline.txt incomplete"; exit 1; }
    echo "$name: intro ended after $how and wrote timeline.txt"
}

# True once the process holds a socket (its X connection) or has ended.
connected_or_gone() { # pid
    e2e_gone "$1" || find "/proc/$1/fd" -lname 'socket:*' 2>/dev/null | grep -q .
}

# SIGTERM while the video system starts: the X server is stopped, so the intro waits inside that
# start for the server's first reply when the signal comes.
term_while_starting() {
    local name=term_starting work pid status=0
    work=$(e2e_intro_show "$name")
    kill -STOP "$E2E_XSERVER"
    ( cd "$work" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$E2E_BIN/intro" 2>"$work/stderr.txt" ) &
    pid=$!
    E2E_PIDS+=("$pid")  # ended on every way out of the test
    e2e_until "the intro to connect to the X server" connected_or_gone "$pid" || true
    e2e_signal TERM "$pid" || true
    kill -CONT "$E2E_XSERVER"
    wait_for_exit "$pid" "the intro to end after SIGTERM" || true
    if ! e2e_gone "$pid"; then echo "$name: intro still runs after SIGTERM"; e2e_signal KILL "$pid"; exit 1; fi
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "$name: exit status $status"; cat "$work/stderr.txt"; exit 1; }
    [ "$(sed -n 3p "$work/timeline.txt" 2>/dev/null)" = "####... faila beigas" ] \
        || { echo "$name: no complete timeline.txt"; cat "$work/stderr.txt"; exit 1; }
    echo "$name: intro ended on SIGTERM during its start and wrote timeline.txt"
}

term_while_starting
run_case destroyed windowclose
run_case killed    windowkill
