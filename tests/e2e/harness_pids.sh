#!/usr/bin/env bash
# The harness signals only the programs a script started that still run. Once one has ended
# and been reaped, the system may give its id to another test's program: the cleanup and every
# signal of the scripts must leave that one alone, and still end the script's own programs with
# what they started. In a private pid namespace the next id can be chosen, so the id of one of
# ours that has ended goes to a program of someone else every time.
if [[ -z ${E2E_IN_PIDNS:-} ]]; then
    if ! unshare -pf --mount-proc true 2>/dev/null; then
        echo "skipped: no private pid namespace here (it needs root)"
        exit 77
    fi
    # The script must not be the namespace's first process: that one adopts every orphan.
    exec unshare -pf --mount-proc env E2E_IN_PIDNS=1 bash -c 'bash "$0" "$@"; exit $?' "$0" "$@"
fi
source "$(dirname "$0")/lib/harness.sh"
e2e_setup "$@"
e2e_pause 0  # its pipe made now: no process of ours may start while another takes an id

# The next process started gets this id.
next_id() { echo $(( $1 - 1 )) > /proc/sys/kernel/ns_last_pid; }  # a builtin: no process between
running() { [[ -e /proc/$1 ]] && [[ $(awk '{ print $3 }' "/proc/$1/stat") != Z ]]; }

# The programs of another test, each given the id of one of ours that has ended: a plain one,
# and one leading a process group, as the window tests start the game.
declare -A start=([plain]="sleep 600" [group]="setsid sleep 600")
others=()
for kind in plain group; do
    sleep 600 &
    ours=$!
    E2E_PIDS+=("$ours")
    kill -KILL "$ours"; wait "$ours" 2>/dev/null
    # Another shell starts it: a subshell, whose program gets our id.
    ( next_id "$ours"; ${start[$kind]} & echo $! > "$E2E_TMP/other"; wait ) 2>/dev/null &
    e2e_until "the other program's id" test -s "$E2E_TMP/other"
    read -r other < "$E2E_TMP/other"; rm -f "$E2E_TMP/other"
    if [[ $other != "$ours" ]]; then fail "$kind: the other program got id $other, not $ours"; continue; fi
    others+=("$other")
    e2e_signal TERM "$ours" && fail "$kind: a signal was sent to the id of an ended program"
    e2e_gone "$ours" && pass "$kind: ours counts as ended though its id runs again" \
        || fail "$kind: ours counts as running while another program has its id"
done

# Ours that still run: a plain program, and a group leader with a program of its own.
sleep 600 &
plain=$!
setsid bash -c 'sleep 600 & echo $! > "$0"; wait' "$E2E_TMP/member" &
leader=$!
E2E_PIDS+=("$plain" "$leader")
e2e_until "the group's member" test -s "$E2E_TMP/member"
read -r member < "$E2E_TMP/member"

e2e_end_own

for other in "${others[@]}"; do
    running "$other" && pass "another test's program $other runs on" || fail "another test's program $other was ended"
done
running "$plain" && fail "our program still runs" || pass "our program ended"
running "$leader" && fail "our group's leader still runs" || pass "our group's leader ended"
running "$member" && fail "the program our group leader started still runs" || pass "what our group leader started ended"
(( ${#E2E_PIDS[@]} == 0 )) && pass "the ids are forgotten" || fail "ids kept: ${E2E_PIDS[*]}"

kill -KILL "${others[@]}" "$member" 2>/dev/null
e2e_done
