#!/usr/bin/env bash
# Kill test: the demo world played at random by the game's own code (save_soak play) and killed
# with SIGKILL at random moments, again and again on the same folder. After every kill the
# folder must be whole: the start-up's tidying leaves no temporary file, every INI file reads,
# no key is gone, every item is where it was exactly once and the money adds up (save_soak
# check). Then the real program's start tidies what a killed run left behind.
#
# Kills: SAVE_KILLS (default 25, the CI run); run with SAVE_KILLS=300 for the long version.
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

kills=${SAVE_KILLS:-25}
soak="$E2E_BIN/save_soak"
[[ -x "$soak" ]] || { fail "$soak is missing"; e2e_done; }

# The world as its first start leaves it is what every kill must keep.
pristine=$(e2e_demo_world pristine)
"$soak" start "$pristine" || fail "the first start failed"
world="$E2E_TMP/world"
cp -r "$pristine" "$world"
log="$E2E_TMP/check.log"
left=0
newfiles=0
lists=0
saves=0
several=0
for ((i = 1; i <= kills; i++)); do
    "$soak" play "$world" "$((RANDOM * 32768 + RANDOM + i))" > "$E2E_TMP/play.out" 2> "$E2E_TMP/play.err" &
    pid=$!
    E2E_PIDS+=("$pid")
    # Wait until the run has saved at least once (a generous limit), then kill it at a random
    # moment of its next 0 to 150 ms, which holds several saves.
    for ((t = 0; t < 3000; t++)); do
        [[ -s "$E2E_TMP/play.out" ]] && break
        e2e_gone "$pid" && break
        sleep 0.01
    done
    if e2e_gone "$pid"; then
        fail "run $i ended by itself: $(tail -n 3 "$E2E_TMP/play.err")"
        break
    fi
    sleep "0.$(printf '%03d' $((RANDOM % 150)))"
    e2e_signal KILL "$pid"
    wait "$pid" 2> /dev/null
    E2E_PIDS=()
    saves=$((saves + $(grep -c saved "$E2E_TMP/play.out")))
    several=$((several + $(grep -c "saved several" "$E2E_TMP/play.out")))
    if ! "$soak" check "$world" "$pristine" > "$E2E_TMP/check.out" 2>&1; then
        cat "$E2E_TMP/check.out" >&2
        fail "the folder is not whole after kill $i"
        break
    fi
    cat "$E2E_TMP/check.out" >> "$log"
    read -r f l < <(sed -n 's/^left by the kill: \([0-9]*\) new file(s), \([0-9]*\) rename list(s)$/\1 \2/p' "$E2E_TMP/check.out")
    (( ${f:-0} + ${l:-0} > 0 )) && left=$((left + 1))
    newfiles=$((newfiles + ${f:-0}))
    lists=$((lists + ${l:-0}))
done
# The kills must fall among steps that replace several files as one change.
(( E2E_FAILS == 0 && several == 0 )) && fail "no save step of several files ran between the kills"
(( E2E_FAILS == 0 )) && pass "$kills kills, $saves saves between them ($several of several files); $left kill(s) caught a replacement in flight ($newfiles new file(s), $lists rename list(s) tidied)"

# The program's own start: a killed run's new file goes, a finished rename list is carried out,
# a player's files that look like an earlier version's temporaries stay.
dir=$(e2e_small_world tidy)
crlf "$dir/galv.dat" <<'X'
[saakums]
bilde=s.bmp
daudzums=0
saakumskom0=-beigt-
X
e2e_bmp "$dir/s.bmp"
bash -c 'exit 0' &
dead=$!
wait "$dead"
printf 'half a sa' > "$dir/.tuvolk~speele.sag.$dead.3.new"
printf '[a]\r\nk=new\r\n' > "$dir/.tuvolk~x.dat.$dead.4.new"
printf '[a]\r\nk=old\r\n' > "$dir/x.dat"
printf '4\tx.dat\nend\n' > "$dir/.tuvolk~x.dat.$dead.renames"
mkdir -p "$dir/notes"
printf 'mine' > "$dir/notes/dienasgramata.~2024.12"
printf 'mine' > "$dir/photo.~$dead.1"
e2e_run_headless "$dir" 20
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC"
[[ -e "$dir/.tuvolk~speele.sag.$dead.3.new" ]] && fail "the killed run's new file is still there"
[[ -e "$dir/.tuvolk~x.dat.$dead.renames" ]] && fail "the rename list is still there"
[[ -e "$dir/notes/dienasgramata.~2024.12" && -e "$dir/photo.~$dead.1" ]] || fail "a player's file was taken for a temporary"
expect_line "$dir/x.dat" a k=new
e2e_show_if_failed "$dir"

e2e_done
