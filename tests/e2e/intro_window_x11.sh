#!/usr/bin/env bash
# The intro program in a real window under Xvfb ends cleanly when its window goes away: destroyed
# by another client, or its display connection closed by one. Either way it writes
# "timeline.txt" and ends with status 0.
set -euo pipefail
if [[ ${1:-} != --inside ]]; then
    for tool in xvfb-run xdotool import; do
        command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing; run the setup script" >&2; exit 1; }
    done
    exec xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
bin=$(cd "$2" && pwd); src=$(cd "$3" && pwd)
root=$(mktemp -d); trap 'rm -rf "$root"' EXIT

# One run: how the window goes away (an xdotool command on the window).
run_case() { # name xdotool-command
    local name=$1 how=$2 work="$root/$1" pid wid status=0 i
    mkdir -p "$work"; cp -r "$src/data/intro/." "$work/"
    ( cd "$work" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$bin/intro" 2>"$work/stderr.txt" ) &
    pid=$!
    # The window, once it shows the show's first picture.
    wid=
    for i in $(seq 60); do
        for w in $(xdotool search --onlyvisible --name '^INTRO$' 2>/dev/null); do
            [[ $(timeout 10 import -window "$w" -crop 1x1+400+300 -depth 8 txt:- 2>/dev/null | tail -1) == *"#000000"* ]] || { wid=$w; break; }
        done
        [[ -n $wid ]] && break
        sleep 0.2
    done
    [[ -n $wid ]] || { echo "$name: no window showing the show"; cat "$work/stderr.txt"; kill "$pid"; exit 1; }
    timeout 10 xdotool "$how" "$wid"
    for i in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then echo "$name: intro still runs 20 s after $how"; kill -KILL "$pid"; exit 1; fi
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "$name: exit status $status"; cat "$work/stderr.txt"; exit 1; }
    [ -f "$work/timeline.txt" ] || { echo "$name: no timeline.txt"; cat "$work/stderr.txt"; exit 1; }
    [ "$(sed -n 3p "$work/timeline.txt")" = "####... faila beigas" ] || { echo "$name: timeline.txt incomplete"; exit 1; }
    echo "$name: intro ended after $how and wrote timeline.txt"
}

run_case destroyed windowclose
run_case killed    windowkill
