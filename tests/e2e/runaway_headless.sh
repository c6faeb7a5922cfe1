#!/usr/bin/env bash
# Scripts that never end by themselves, in the real game headless: a jump to its own line ends
# as a run-time error shown like any other; a terminate signal that comes while a long run goes
# on is seen at the next line, and the game closes with its closing saves.
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

start_game() { # dir; sets pid
    ( cd "$1" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./Tuvolk \
        > "$1/.stdout" 2> "$1/.stderr" ) &
    pid=$!
    E2E_PIDS+=("$pid")
}

# Waits until a file holds a text, up to the given seconds (else the harness's limit).
wait_for_text() { # file text [seconds]
    e2e_until -t "${3:-$E2E_WAIT}" "'$2' in $(basename "$1")" grep -qF -- "$2" "$1"
}

# Waits for the game to end after a terminate signal, up to the given seconds (else the
# harness's limit); sets rc (124 when it did not end).
end_game() { # pid [seconds]
    e2e_signal TERM "$1"
    e2e_until -t "${2:-$E2E_WAIT}" "the game to end on the terminate signal" e2e_gone "$1"
    if ! e2e_gone "$1"; then
        e2e_signal KILL "$1"; wait "$1" 2>/dev/null; rc=124
    else
        wait "$1"; rc=$?
    fi
}

# --- a jump to its own line ends as a run-time error -------------------------------------------
dir=$(e2e_small_world circle)
crlf "$dir/galv.dat" <<'X'
[maini]
maini=mainigie
[saakums]
bilde=skats.bmp
daudzums=1
saakumskom0=[N]=1
saakumskom1=uz 1
X
e2e_bmp "$dir/skats.bmp"
start_game "$dir"
if wait_for_text "$dir/.stderr" "run-time error: Script runs without end"; then
    pass "the endless run ended as a run-time error"
else
    fail "no run-time error for the endless run"
fi
expect_line "$dir/speele.sag" mainigie N=1
# The error's message box waits for its answer; the terminate signal gives it.
end_game "$pid"
[[ $rc == 1 ]] && pass "exit status 1 after the error" || fail "exit status $rc after the error"
e2e_show_if_failed "$dir" speele.sag

# --- a terminate signal during a long run ------------------------------------------------------
# Each round loads nine waves of 256 kB in turn, more than the sound device keeps decoded, so
# every round reads them again; the signal comes after a few rounds, well before the run reaches
# its bound of seconds.
dir=$(e2e_small_world closing)
{
    printf '[maini]\nmaini=mainigie\n[saakums]\nbilde=skats.bmp\ndaudzums=10\nsaakumskom0=[N]=1\n'
    for i in {0..8}; do printf 'saakumskom%d=skana(gars%d.wav)\n' $((i + 1)) "$i"; done
    printf 'saakumskom10=uz 1\n'
} | crlf "$dir/galv.dat"
e2e_bmp "$dir/skats.bmp"
bytes=$(( 256 * 1024 ))
for i in {0..8}; do
    {   # 8-bit mono at 11025 Hz: the mixer widens it sixteenfold on every load
        printf 'RIFF'; e2e_le32 $(( 36 + bytes )); printf 'WAVEfmt '; e2e_le32 16
        printf '\x01\x00\x01\x00'; e2e_le32 11025; e2e_le32 11025; printf '\x01\x00\x08\x00'
        printf 'data'; e2e_le32 "$bytes"; head -c "$bytes" /dev/zero | tr '\0' '\200'
    } > "$dir/gars$i.wav"
done
start_game "$dir"
# A run's writes reach the disk only when it ends, so the run shows itself by what it reads:
# 2.3 MB a round, far more than the start-up reads.
read_bytes() { awk '/^rchar:/ { print $2 }' "/proc/$1/io" 2>/dev/null || echo 0; }
reading() { (( $(read_bytes "$1") > 1024 * 1024 )) || e2e_gone "$1"; }
if e2e_until "the long run reading its wave round after round" reading "$pid" && ! e2e_gone "$pid"; then
    pass "the long run is going"
else
    fail "the long run did not start"
fi
ini_raw "$dir/speele.sag" Stringi rokapalabi >/dev/null && fail "the hands were saved before the close"
end_game "$pid"
[[ $rc == 0 ]] && pass "the game closed on the terminate signal" || fail "exit status $rc on the terminate signal"
expect_line "$dir/speele.sag" Stringi rokapalabi=nekas
expect_line "$dir/speele.sag" Viskas skats=saakums
expect_line "$dir/speele.sag" mainigie N=1   # the run's writes, as it ended at the close
expect_no_text "$dir/.stderr" "run-time error" "the run went on to its bound"
e2e_show_if_failed "$dir" speele.sag

e2e_done
