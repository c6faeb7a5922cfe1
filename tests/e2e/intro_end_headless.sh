#!/usr/bin/env bash
# The intro program plays headless from a copy of the demo show and ends on SIGTERM, SIGHUP and
# SIGINT as on Esc: a normal exit with "timeline.txt" written in its current folder. When that
# file cannot be written, the program says so and ends with status 1. With no usable font the
# show's texts are passed over with a word naming the font, and the show goes on to its end.
set -euo pipefail
source "$(dirname "$0")/lib/harness.sh"   # the waiting helpers
e2e_setup "$@"

# Waits until the process catches the signal (its handler is in place), up to the harness's
# generous limit; fails at once when the process has ended.
wait_caught() { # pid signal-number
    e2e_until "the intro to catch signal $2" eval 'caught '"$1 $2"' || e2e_gone '"$1" \
        && caught "$1" "$2"
}
caught() { # pid signal-number
    local mask
    # Until it execs the intro, the process is the subshell that starts it, whose own handlers
    # (this script's EXIT trap has its shell catch TERM and HUP) count as caught too.
    [[ $(cat "/proc/$1/comm" 2>/dev/null) == intro ]] || return 1
    mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
    [[ -n $mask ]] && (( (16#$mask >> ($2 - 1)) & 1 ))
}

# One run: the signal to send, the exit status wanted, and "writable" or "blocked" for the file.
run_case() { # name signal status file
    local name=$1 sig=$2 want=$3 file=$4 work pid status=0 left
    work=$(e2e_intro_show "$name")
    [[ $file == blocked ]] && mkdir "$work/timeline.txt"  # a folder in the file's place
    # What a killed run of the show left: its file's replacement and its lock.
    touch "$work/.tuvolk~timeline.txt.999999.0.new" "$work/.tuvolk~999999.lock"
    ( cd "$work" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$E2E_BIN/intro" 2>"$work/stderr.txt" ) &
    pid=$!
    E2E_PIDS+=("$pid")  # ended on every way out of the test
    if ! wait_caught "$pid" "$(kill -l "$sig")"; then
        echo "$name: intro ended or never caught SIG$sig"; grep -s '^Sig' "/proc/$pid/status"
        kill -KILL "$pid" 2>/dev/null; cat "$work/stderr.txt"; exit 1
    fi
    if [[ $file == writable && -e "$work/timeline.txt" ]]; then echo "$name: timeline.txt written before the end"; exit 1; fi
    kill -s "$sig" "$pid"
    wait "$pid" || status=$?
    [ "$status" -eq "$want" ] || { echo "$name: exit status $status, wanted $want"; cat "$work/stderr.txt"; exit 1; }
    left=$(compgen -G "$work/.tuvolk~*" || true)
    [[ -z $left ]] || { echo "$name: left in the show's folder: $left"; exit 1; }
    if [[ $file == blocked ]]; then
        grep -q "timeline.txt cannot be written" "$work/stderr.txt" || { echo "$name: no message"; cat "$work/stderr.txt"; exit 1; }
        echo "$name: ended with status $status and said timeline.txt cannot be written"
        return
    fi
    [ -f "$work/timeline.txt" ] || { echo "$name: no timeline.txt"; exit 1; }
    mapfile -t lines < "$work/timeline.txt"
    [ "${#lines[@]}" -eq 3 ] || { echo "$name: timeline.txt has ${#lines[@]} lines"; cat "$work/timeline.txt"; exit 1; }
    [ "${lines[0]}" = "### TUVOLK Intro skanju ierakstu ilgumi sekundees ####" ] || { echo "$name: line 1: ${lines[0]}"; exit 1; }
    case "${lines[1]}" in "Ieraksts izdariits: "*" - "*) ;; *) echo "$name: line 2: ${lines[1]}"; exit 1 ;; esac
    [ "${lines[2]}" = "####... faila beigas" ] || { echo "$name: line 3: ${lines[2]}"; exit 1; }
    echo "$name: intro ended on SIG$sig and wrote timeline.txt"
}

#        name      signal status file
run_case term      TERM   0      writable
run_case hup       HUP    0      writable
run_case int       INT    0      writable
run_case unwritten TERM   1      blocked

# No fonts at all (fontconfig given an empty configuration): the first text, at second 2, cannot
# be drawn; the intro says so and plays on until the signal ends it as always.
no_fonts() {
    local name=nofonts work pid status=0
    work=$(e2e_intro_show "$name")
    printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' > "$work/fonts.conf"
    ( cd "$work" && exec env FONTCONFIG_FILE="$work/fonts.conf" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$E2E_BIN/intro" 2>"$work/stderr.txt" ) &
    pid=$!
    E2E_PIDS+=("$pid")
    e2e_until "the intro to pass over its first text" \
        eval 'grep -qs "cannot be drawn" "'"$work"'/stderr.txt" || e2e_gone '"$pid" || true
    kill -s TERM "$pid" 2>/dev/null || true
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "$name: exit status $status"; cat "$work/stderr.txt"; exit 1; }
    [ "$(grep -c 'texts in font "Courier New" cannot be drawn' "$work/stderr.txt")" -eq 1 ] \
        || { echo "$name: not one word naming the font"; cat "$work/stderr.txt"; exit 1; }
    [ "$(sed -n 3p "$work/timeline.txt" 2>/dev/null)" = "####... faila beigas" ] \
        || { echo "$name: no complete timeline.txt"; cat "$work/stderr.txt"; exit 1; }
    echo "$name: the texts were passed over, the show ended on SIGTERM and wrote timeline.txt"
}
no_fonts
