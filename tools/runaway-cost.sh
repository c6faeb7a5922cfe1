#!/bin/bash
# What a runaway run with a message in its loop costs: the game headless on a world whose start
# script is `zin-Juura ir auksta.` then `atpakal`, timed from its start until the run ends as the
# run-time error, with the CPU time it used (user and system, from /proc) and the system calls
# per message (strace -c, when strace is there). A message should cost no system calls.
# Usage: tools/runaway-cost.sh [bin dir]   (default: build/bin of this checkout)
set -euo pipefail
bin=$(cd "${1:-$(dirname "$0")/../build/bin}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/tuvolk-runaway.XXXXXX")
trap 'rm -rf "$work"' EXIT

crlf() { sed 's/\r$//; s/$/\r/' > "$1"; }
world() { # dir
    mkdir -p "$1"
    cp "$bin/Tuvolk" "$1/"
    crlf "$1/config.tvk" <<< $'[uzstaad]\nVlas=100'
    crlf "$1/index.tvk" <<< $'[index]\nindex=pasaule.tvk'
    crlf "$1/pasaule.tvk" <<< $'[index]\ngalv_dat=galv.dat\nbuut_dat=buut.dat\nkast_dat=kast.dat\nrunas_dat=runa.dat\nprieks=lietas.dat\nskats=saakums\n[current]\nsinifile=speele'
    crlf "$1/galv.dat" <<< $'[saakums]\nbilde=skats.bmp\ndaudzums=1\nsaakumskom0=zin-Juura ir auksta.\nsaakumskom1=atpakal'
    printf 'BM\072\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\001\0\0\0\001\0\0\0\001\0\030\0\0\0\0\0\004\0\0\0\023\013\0\0\023\013\0\0\0\0\0\0\0\0\0\0\0\0\377\0' > "$1/skats.bmp"
}

# Starts the game (under the given wrapper) and waits for the run-time error; sets pid.
run_until_error() { # dir [wrapper...]
    local dir=$1
    shift
    ( cd "$dir" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@" ./Tuvolk > .stdout 2> .stderr ) &
    pid=$!
    until grep -q "run-time error" "$dir/.stderr" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "the game ended without the run-time error" >&2; exit 1; }
        sleep 0.05
    done
}

world "$work/plain"
start=$(date +%s.%N)
run_until_error "$work/plain"
end=$(date +%s.%N)
tck=$(getconf CLK_TCK)
read -r ut st < <(awk '{ print $14, $15 }' "/proc/$pid/stat")
kill -TERM "$pid"; wait "$pid" 2>/dev/null || true
awk -v w="$(echo "$end - $start" | bc)" -v u="$ut" -v s="$st" -v t="$tck" 'BEGIN {
    printf "until the run-time error: %.2f s, user %.2f s, system %.2f s\n", w, u / t, s / t }'
sed 's/^/  /' "$work/plain/.stderr"

if command -v strace > /dev/null; then
    world "$work/traced"
    run_until_error "$work/traced" strace -f -c -o "$work/strace.txt"
    # strace writes its count when the game it started ends.
    for child in $(cat "/proc/$pid/task/$pid/children" 2>/dev/null); do kill -TERM "$child"; done
    wait "$pid" 2>/dev/null || true
    # 100 000 lines: half of them messages.
    awk '$NF ~ /^[a-z_0-9]+$/ && $NF != "total" && $4 ~ /^[0-9]+$/ { calls += $4 } END {
        printf "system calls over the run and start-up: %d, %.2f per message\n", calls, calls / 50000 }' "$work/strace.txt"
fi
