# Shared helpers for the end-to-end scripts: a fresh game folder per run, the real binary run
# headless or under a private X server, and checks on the raw INI text it leaves behind.
# Source it, then call e2e_init "$@" with the <bin dir> <source dir> arguments (e2e_setup "$@"
# where the script runs no game).
#
# No step sleeps a fixed time: each waits for its effect (a file line, a window, a picture on
# screen, the game going quiet after the input) with a generous limit, so the scripts hold on a
# loaded machine. See "waiting for an effect" below.

set -uo pipefail

E2E_FAILS=0
E2E_PIDS=()

# The bin and source folders, and a fresh work folder E2E_TMP, removed at the end.
e2e_setup() { # bin-dir source-dir
    E2E_BIN=$(cd "$1" && pwd)
    E2E_SRC=$(cd "$2" && pwd)
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tuvolk-e2e.XXXXXX")
    E2E_PIDS=()
    trap e2e_cleanup EXIT
}

# As e2e_setup, for a script that runs the game.
e2e_init() { # bin-dir source-dir
    e2e_setup "$@"
    if [[ ! -x "$E2E_BIN/Tuvolk" ]]; then
        echo "FATAL: $E2E_BIN/Tuvolk is missing" >&2
        exit 1
    fi
}

e2e_cleanup() {
    e2e_end_own
    # Keep the folder of a failed run for a look at the files.
    if (( E2E_FAILS == 0 )); then rm -rf "$E2E_TMP"; else echo "kept: $E2E_TMP" >&2; fi
}

# Ends what the script started (E2E_PIDS) and still runs, with SIGTERM, then SIGKILL after
# E2E_END_WAIT seconds (5); forgets each id. An id stands for a process of ours only while that
# process is this shell's child: once it has ended and been reaped, the system may give its id
# to another test's program, which must never get our signal. A child that leads a process
# group of its own (started through setsid) is ended with its whole group, so what it started
# goes with it.
E2E_END_WAIT=${E2E_END_WAIT:-5}
e2e_end_own() {
    local p live=() end
    for p in "${E2E_PIDS[@]}"; do
        e2e_own_child "$p" || continue
        live+=("$p")
        if e2e_leads_group "$p"; then kill -TERM -- "-$p"; else kill -TERM "$p"; fi 2>/dev/null || true
    done
    E2E_PIDS=()
    end=$(( SECONDS + E2E_END_WAIT ))
    for p in "${live[@]}"; do
        while e2e_own_child "$p" && ! e2e_ended_child "$p" && (( SECONDS < end )); do e2e_pause 0.05; done
        if e2e_own_child "$p" && ! e2e_ended_child "$p"; then
            if e2e_leads_group "$p"; then kill -KILL -- "-$p"; else kill -KILL "$p"; fi 2>/dev/null || true
        fi
        wait "$p" 2>/dev/null || true
    done
}
# True while pid is a process whose parent is this shell (a zombie too, until it is reaped).
# Read from /proc with builtins: the fields after the command name are state, parent, group.
e2e_stat_fields() { # pid -> E2E_STAT=(state parent group ...)
    local line
    read -r line 2>/dev/null < "/proc/$1/stat" || return 1
    read -ra E2E_STAT <<< "${line##*) }"
}
e2e_own_child() { e2e_stat_fields "$1" && [[ ${E2E_STAT[1]} == "$$" ]]; }
e2e_leads_group() { e2e_stat_fields "$1" && [[ ${E2E_STAT[2]} == "$1" ]]; }
e2e_ended_child() { e2e_stat_fields "$1" && [[ ${E2E_STAT[0]} == Z ]]; }

# Sends a signal to a program this script started, only while it runs as this shell's child:
# false (nothing sent) once it has ended. Every signal of the scripts goes through here.
e2e_signal() { # signal pid
    e2e_own_child "$2" && ! e2e_ended_child "$2" && kill "-$1" "$2" 2>/dev/null
}

# How a program of ours that has ended ended, for a failure's message: E2E_HOW is "status N" or
# "signal NAME" ("still running" while it runs). Not in a subshell: only this shell can wait.
e2e_how_ended() { # pid
    local rc
    if e2e_own_child "$1" && ! e2e_ended_child "$1"; then E2E_HOW="still running"; return; fi
    rc=0; wait "$1" 2>/dev/null || rc=$?
    if (( rc > 128 )); then E2E_HOW="signal $(kill -l $(( rc - 128 )) 2>/dev/null || echo $(( rc - 128 )))"
    else E2E_HOW="status $rc"; fi
}

fail() { echo "FAIL: $*" >&2; E2E_FAILS=$((E2E_FAILS + 1)); }
pass() { echo "ok: $*"; }

# Ends the script with the verdict.
e2e_done() {
    if (( E2E_FAILS > 0 )); then echo "$E2E_FAILS check(s) failed" >&2; exit 1; fi
    echo "all checks passed"
    exit 0
}

# --- waiting for an effect ---------------------------------------------------------------
# A window step: send the input with x_click, x_click_view, x_key or x_type, which return once
# the game has handled it (x_settle); then wait for the effect the next check needs:
#   wait_for_line FILE SECTION KEY=VALUE            a line the game writes
#   x_shot_until PICTURE LEFT TOP 'close >= 0.9'    a picture on screen (or 'mean < 3')
#   x_timer MS                                      a timer of the game the step armed
#   wait_for_exit PID, wait_for_no_process_in DIR   a program, or those it started, ended
#   e2e_until "WHAT" COMMAND...                     anything else a command can tell
# and check as before (expect_line, pass, fail): the waits give no verdict of their own, only
# x_settle counts a wait that runs out as a failed check. Never sleep a fixed time.
#
# A step waits for what it needs: the condition is tried every E2E_POLL seconds until it holds
# or E2E_WAIT seconds (60) have passed. Once one wait has run out the run is failing anyway:
# later waits give up after E2E_WAIT_LATE seconds (5), so the script still reaches its other
# checks and its report within the test's time limit.
E2E_WAIT=${E2E_WAIT:-60}
E2E_WAIT_LATE=${E2E_WAIT_LATE:-5}
E2E_POLL=${E2E_POLL:-0.1}
E2E_TIMED_OUT=0

# Microseconds in a number of seconds such as 0.3 (no process started).
e2e_us() { # seconds
    local whole=${1%%.*} part=
    [[ $1 == *.* ]] && part=${1#*.}
    part="${part}000000"
    echo $(( 10#${whole:-0} * 1000000 + 10#${part:0:6} ))
}

# Pauses between two tries of a condition, without starting a process (a loaded machine is slow
# to start them): a read that times out on a pipe nobody writes to.
e2e_pause() { # seconds
    [[ -n "${E2E_PAUSE_FD:-}" ]] || exec {E2E_PAUSE_FD}<> <(:)
    read -rt "$1" -u "$E2E_PAUSE_FD" _ || true
}

# Tries a command until it succeeds; returns 1 after the limit (-t seconds, else E2E_WAIT) and
# says on stderr what did not come. Counts no failure: the check that follows gives the verdict.
#   e2e_until "the save" test -f "$save"
e2e_until() { # [-t seconds] what command...
    local limit=$E2E_WAIT what end
    if [[ $1 == -t ]]; then limit=$2; shift 2; fi
    (( E2E_TIMED_OUT )) && (( limit > E2E_WAIT_LATE )) && limit=$E2E_WAIT_LATE
    what=$1; shift
    end=$(( SECONDS + limit ))
    until "$@"; do
        if (( SECONDS >= end )); then
            echo "gave up after ${limit}s waiting for $what" >&2
            E2E_TIMED_OUT=1
            return 1
        fi
        e2e_pause "$E2E_POLL"
    done
}

# True when the file holds the line key=value in the section, CRLF (as expect_line checks it).
has_line() { # file section "key=value"
    awk -v s="$2" -v want="$3" '
        /^\[.*\]/ { name = $0; sub(/\r$/, "", name); sub(/^\[/, "", name); sub(/\].*$/, "", name); insec = (tolower(name) == tolower(s)); next }
        insec && $0 == want "\r" { found = 1; exit }
        END { exit !found }' "$1" 2>/dev/null
}

# Waits until a file holds a line (the game writes as it goes); returns 1, with no verdict,
# when it does not come within the limit (seconds, else E2E_WAIT).
wait_for_line() { # file section "key=value" [seconds]
    e2e_until -t "${4:-$E2E_WAIT}" "[$2] $3 in $(basename "$1")" has_line "$1" "$2" "$3"
}

# Waits until a process has ended (no verdict on its status).
wait_for_exit() { # pid [what]
    e2e_until "${2:-process $1} to end" e2e_gone "$1"
}
# A child of this shell is gone once it has ended (a zombie too). One it started (E2E_PIDS) that
# is no longer its child has been reaped: its id may already be another program's.
e2e_gone() {
    if e2e_stat_fields "$1"; then
        [[ ${E2E_STAT[1]} == "$$" ]] && { [[ ${E2E_STAT[0]} == Z ]]; return; }
        [[ " ${E2E_PIDS[*]} " == *" $1 "* ]] && return 0
    fi
    ! kill -0 "$1" 2>/dev/null
}

# Waits until no process works in a folder any more (programs the game started and does not
# wait for run in its folder).
wait_for_no_process_in() { # dir
    e2e_until "the programs running in $(basename "$1") to end" e2e_no_process_in "$1"
}
e2e_no_process_in() {
    [[ -z $(find /proc/[0-9]*/cwd -maxdepth 0 -lname "$1" -print -quit 2>/dev/null) ]]
}

# --- process states ---
# A process's main thread as "state:wake-ups" in E2E_MARK: the state letter from /proc (S is
# asleep, waiting) and how often it has been switched off the processor. Read with builtins
# only, so polling costs no new processes. Returns 1 when the process is gone.
e2e_mark() { # pid
    local line k v n=0
    read -r line 2>/dev/null < "/proc/$1/task/$1/stat" || return 1
    line=${line##*) }          # past the command name, which may hold blanks and brackets
    while read -r k v; do
        [[ $k == *ctxt_switches: ]] && n=$(( n + v ))
    done 2>/dev/null < "/proc/$1/task/$1/status"
    E2E_MARK="${line%% *}:$n"
}

# --- game folders -------------------------------------------------------------------------

# A fresh copy of the demo world with the binary in it; prints the folder.
e2e_demo_world() {
    local dir="$E2E_TMP/${1:-demo}"
    mkdir -p "$dir"
    cp -r "$E2E_SRC/data/demo/." "$dir/"
    cp "$E2E_BIN/Tuvolk" "$dir/Tuvolk"
    echo "$dir"
}

# A fresh copy of the intro's show, to run the intro in; prints the folder. Without a
# timeline.txt that a play of the show in the checkout left there, so the checks see their own.
e2e_intro_show() { # [name]
    local dir="$E2E_TMP/${1:-show}"
    mkdir -p "$dir"
    cp -r "$E2E_SRC/data/intro/." "$dir/"
    rm -f "$dir/timeline.txt"
    echo "$dir"
}

# An empty game folder with the binary in it; the caller writes the world's files.
e2e_empty_world() {
    local dir="$E2E_TMP/${1:-world}"
    mkdir -p "$dir"
    cp "$E2E_BIN/Tuvolk" "$dir/Tuvolk"
    echo "$dir"
}

# A world's index and world file in a game folder: the data files galv.dat, buut.dat and
# kast.dat, the talks' and the things' files as named, the start view and the save's name.
e2e_world_index() { # dir world_file start_view save [talks_file] [things_file]
    crlf "$1/index.tvk" <<< $'[index]\nindex='"$2"
    crlf "$1/$2" <<X
[index]
galv_dat=galv.dat
buut_dat=buut.dat
kast_dat=kast.dat
runas_dat=${5:-runa.dat}
prieks=${6:-lietas.dat}
skats=$3
[current]
sinifile=$4
X
}

# A small world of the caller's own: settings, and a world file starting at view "saakums"
# with the save "speele"; the caller writes galv.dat and the rest. Prints the folder.
e2e_small_world() { # [name]
    local dir
    dir=$(e2e_empty_world "${1:-world}")
    crlf "$dir/config.tvk" <<< $'[uzstaad]\nVlas=100'
    e2e_world_index "$dir" pasaule.tvk saakums speele
    echo "$dir"
}

# A 1 x 1 picture (BMP, 24 bits), with its folders.
e2e_bmp() { # file
    mkdir -p "$(dirname "$1")"
    printf 'BM\072\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\001\0\0\0\001\0\0\0\001\0\030\0\0\0\0\0\004\0\0\0\023\013\0\0\023\013\0\0\0\0\0\0\0\0\0\0\0\0\377\0' > "$1"
}

# Writes stdin to a file with CRLF line ends, as Windows-style data has them.
crlf() { sed 's/\r$//; s/$/\r/' > "$1"; }

# Appends lines (stdin) to a file, CRLF.
crlf_append() { sed 's/\r$//; s/$/\r/' >> "$1"; }

# Sets key=value in a section of an INI file (CRLF), adding the section or key when missing.
# Used to change a copied world before a run, never to read the game's results.
ini_put() { # file section key value
    local f="$1" s="$2" k="$3" v="$4" tmp
    tmp=$(mktemp "$E2E_TMP/ini.XXXXXX")
    awk -v s="$s" -v k="$k" -v v="$v" '
        function flush() { if (insec && !done) { print k "=" v "\r"; done = 1 } }
        { line = $0; sub(/\r$/, "", line) }
        line ~ /^\[.*\][ \t]*$/ {
            flush(); name = line; sub(/^\[/, "", name); sub(/\][ \t]*$/, "", name)
            insec = (tolower(name) == tolower(s)); if (insec) seen = 1
        }
        insec && !done && index(line, "=") {
            key = substr(line, 1, index(line, "=") - 1)
            if (tolower(key) == tolower(k)) { print k "=" v "\r"; done = 1; next }
        }
        insec && line == "" { flush() }
        { print line "\r" }
        END { if (!seen) print "[" s "]\r"; if (!done) print k "=" v "\r" }
    ' "$f" > "$tmp" && mv "$tmp" "$f"
}

# --- reading the results ------------------------------------------------------------------

# The raw text of a key in a section (CR kept out), or nothing when missing. Section and key
# match without regard to letter case, as the game reads them.
ini_raw() { # file section key
    [[ -f "$1" ]] || return 1
    awk -v s="$2" -v k="$3" '
        { line = $0; sub(/\r$/, "", line) }
        line ~ /^\[.*\]/ { name = line; sub(/^\[/, "", name); sub(/\].*$/, "", name); insec = (tolower(name) == tolower(s)); next }
        insec && index(line, "=") {
            key = substr(line, 1, index(line, "=") - 1)
            if (tolower(key) == tolower(k)) { print substr(line, index(line, "=") + 1); found = 1; exit }
        }
        END { exit !found }
    ' "$1"
}

# Checks that the section holds the exact line key=value ending in CRLF (blanks count).
expect_line() { # file section "key=value"
    local f="$1" s="$2" want="$3"
    if [[ ! -f "$f" ]]; then fail "$(basename "$f") is missing (wanted [$s] $want)"; return; fi
    if awk -v s="$s" -v want="$want" '
        /^\[.*\]/ { name = $0; sub(/\r$/, "", name); sub(/^\[/, "", name); sub(/\].*$/, "", name); insec = (tolower(name) == tolower(s)); next }
        insec && $0 == want "\r" { found = 1; exit }
        END { exit !found }' "$f"; then
        pass "[$s] $want"
    else
        local got
        got=$(ini_raw "$f" "$s" "${want%%=*}") && got="'$got'" || got="(no such key)"
        fail "$(basename "$f"): wanted [$s] '$want' CRLF, found $got"
    fi
}

# Checks that a key is absent from a section.
expect_no_key() { # file section key
    local got
    if got=$(ini_raw "$1" "$2" "$3"); then fail "$(basename "$1"): [$2] $3 should be absent, is '$got'"
    else pass "[$2] $3 absent"; fi
}

# Checks that the file holds the section header exactly as written, letter case too.
expect_section() { # file name
    if grep -qxF "[$2]"$'\r' "$1" 2>/dev/null; then pass "[$2] in $(basename "$1")"
    else fail "$(basename "$1"): no header line [$2] CRLF"; fi
}

# Checks that a text occurs nowhere in the file.
expect_no_text() { # file text [why]
    if grep -qF -- "$2" "$1" 2>/dev/null; then fail "$(basename "$1") holds '$2'${3:+: $3}"
    else pass "no '$2' in $(basename "$1")"; fi
}

# After failed checks, shows the run's output and the named files for the log.
e2e_show_if_failed() { # dir [file...]
    (( E2E_FAILS > 0 )) || return 0
    local dir="$1" f; shift
    for f in .stdout .stderr "$@"; do
        echo "--- $f:"; cat "$dir/$f" 2>/dev/null || echo "(missing)"
    done
}

# Every line of the file ends in CRLF (the game keeps the line ends a file uses).
expect_crlf() {
    if [[ ! -f "$1" ]]; then fail "$(basename "$1") is missing"; return; fi
    if grep -qv $'\r$' "$1"; then fail "$(basename "$1") has lines without CR"
    else pass "$(basename "$1") is CRLF throughout"; fi
}

# --- running headless ---------------------------------------------------------------------

# Runs the game in its folder with no display and no sound device; the world must end itself
# (a script line "-beigt-"). Sets and returns E2E_RC; a run that hangs is killed and fails.
e2e_run_headless() { # dir [seconds, else E2E_WAIT]
    local dir="$1" secs="${2:-$E2E_WAIT}"
    ( cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 "$secs" ./Tuvolk \
        > "$dir/.stdout" 2> "$dir/.stderr" )
    E2E_RC=$?
    if (( E2E_RC == 124 || E2E_RC == 137 )); then
        fail "the game did not end within ${secs}s"
    fi
    return $E2E_RC
}

# --- running in a window under Xvfb -------------------------------------------------------

# Runs the calling script again inside its own X server, then stops the server. The server
# picks a free display number itself and reports it once it takes connections (-displayfd), so
# parallel tests never race for a number or start before their server; clients need this run's
# own cookie. The server's scheduler timer is off (-dumbSched): it would wake the server every
# 20 ms for a while after input, and x_settle reads the server's wake-ups as work going on.
# Call right after sourcing this file, before e2e_init.
e2e_need_x() { # "$0" "$@"
    [[ -n "${E2E_IN_XVFB:-}" ]] && return 0
    local script="$1" xdir rc
    shift
    xdir=$(mktemp -d "${TMPDIR:-/tmp}/tuvolk-x.XXXXXX")
    E2E_XPID=
    trap '[[ -n "$E2E_XPID" ]] && e2e_own_child "$E2E_XPID" && kill "$E2E_XPID" 2>/dev/null; rm -rf "'"$xdir"'"' EXIT
    if ! e2e_xvfb "$xdir"; then
        echo "FATAL: the X server did not start: $(tail -c 300 "$xdir/log")" >&2
        exit 1
    fi
    # In the background, so a terminate signal stops the script and the server at once.
    DISPLAY=":$E2E_XDISPLAY" XAUTHORITY="$xdir/client" E2E_IN_XVFB=1 E2E_XSERVER="$E2E_XPID" \
        bash "$script" "$@" &
    E2E_XCHILD=$!
    trap 'e2e_own_child "$E2E_XCHILD" && kill "$E2E_XCHILD" 2>/dev/null; exit 143' TERM INT
    wait "$E2E_XCHILD" && rc=0 || rc=$?
    kill "$E2E_XPID" 2>/dev/null
    wait "$E2E_XPID" 2>/dev/null
    E2E_XPID=
    exit "$rc"
}
# Starts an X server of our own on a display number it picks itself, with its own cookie, its
# files in dir (log, server and client authority). Sets E2E_XPID and E2E_XDISPLAY (the number);
# clients connect with DISPLAY=":$E2E_XDISPLAY" XAUTHORITY="$dir/client". The server never
# resets (-noreset): by default it does when its last client leaves, and a program that connects
# meanwhile is refused.
e2e_xvfb() { # dir
    local xdir="$1" cookie
    E2E_XDISPLAY=
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # A cookie file that could not be written (xauth gives up on a lock it waits for too long)
    # would leave every client refused: said in the log instead.
    if ! xauth -q -f "$xdir/server" add :0 . "$cookie" 2> "$xdir/log" || [[ ! -s "$xdir/server" ]]; then
        echo "the server's cookie could not be written" >> "$xdir/log"
        return 1
    fi
    rm -f "$xdir/display"
    Xvfb -displayfd 3 -auth "$xdir/server" -nolisten tcp -screen 0 1024x768x24 -dumbSched -noreset \
        3> "$xdir/display" > "$xdir/log" 2>&1 &
    E2E_XPID=$!
    e2e_until "the X server" e2e_x_up "$xdir/display" "$E2E_XPID" || true
    read -r E2E_XDISPLAY < "$xdir/display" || true
    [[ -n "$E2E_XDISPLAY" ]] && ! e2e_gone "$E2E_XPID" || return 1
    if ! xauth -q -f "$xdir/client" add ":$E2E_XDISPLAY" . "$cookie" 2>> "$xdir/log" || [[ ! -s "$xdir/client" ]]; then
        echo "the client's cookie could not be written" >> "$xdir/log"
        return 1
    fi
}
e2e_x_up() { [[ -s "$1" ]] || e2e_gone "$2"; }

# Types text one letter at a time, each once the game is quiet. xdotool types a letter the
# keyboard map lacks by binding a spare key for the length of its delay; a busy game that reads
# the map after the unbinding drops or swaps the letter, so such letters get a long delay.
x_type_letters() { # text
    local LC_ALL=C.UTF-8   # letters, not bytes
    local text="$1" i c
    for (( i = 0; i < ${#text}; i++ )); do
        c=${text:i:1}
        if [[ $c == [[:print:]] && $(printf '%d' "'$c") -lt 128 ]]; then
            xdotool type --delay 40 "$c"
        else
            xdotool type --delay 1500 "$c"
        fi
        x_settle "the letter $c" || return 1
    done
}

# Starts the game in its folder in a real window and waits until it has drawn its first screen
# and waits for input; sets E2E_GAME (pid), E2E_WID and E2E_XSERVER. The game leads a process
# group of its own, which the cleanup ends whole.
e2e_start_x() { # dir
    local dir="$1"
    ( cd "$dir" && exec setsid env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
        ./Tuvolk > "$dir/.stdout" 2> "$dir/.stderr" ) &
    E2E_GAME=$!
    E2E_GAME_DIR=$dir
    E2E_PIDS+=("$E2E_GAME")
    E2E_XSERVER=${E2E_XSERVER:-$(e2e_xserver_pid)}
    E2E_WID=
    if ! e2e_until "the game window" e2e_find_window || [[ -z "$E2E_WID" ]]; then
        local server=unknown
        [[ -n "$E2E_XSERVER" ]] && { e2e_gone "$E2E_XSERVER" && server=gone || server=running; }
        e2e_how_ended "$E2E_GAME"
        fail "no game window (game $E2E_HOW; X server $server; $(tail -c 300 "$dir/.stderr"))"
        e2e_done
    fi
    x_settle "the game's first screen" || e2e_done
    e2e_find_window               # the window that is shown now, should start-up have replaced it
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || xdotool windowfocus "$E2E_WID"
    x_settle "the focus"
}
# Sets E2E_WID to the game's shown window; true when there is one, or when the game has ended
# (nothing more can come).
e2e_find_window() {
    E2E_WID=$(xdotool search --onlyvisible --name '^Tuvolk$' 2>/dev/null | head -1)
    [[ -n "$E2E_WID" ]] || e2e_gone "$E2E_GAME"
}

# The pid of the X server when xvfb-run started it (this script's parent); nothing when the
# script runs on another display. e2e_need_x passes its server's pid in E2E_XSERVER.
e2e_xserver_pid() {
    pgrep -P "$PPID" -x Xvfb 2>/dev/null | head -1
}

# Waits until the game has handled all it was sent and drawn the result: its main thread and
# the X server both sleep and neither has woken for E2E_QUIET seconds (0.3). Input still on its
# way, work in progress or a frame being drawn keeps one of them awake, so input sent before the
# call has been handled by then. A timer of the game that comes due later is not waited for:
# use x_timer, or wait for the timer's own effect. Call after every input; x_click, x_key and
# x_type do. E2E_TRACE=1 logs each wait's time. Sets E2E_SETTLED_AT (microseconds) when the game was seen quiet.
E2E_QUIET=${E2E_QUIET:-0.3}
x_settle() { # [what]
    local what=${1:-"the game to handle the input"} limit start end now since last quiet_us
    limit=$E2E_WAIT
    (( E2E_TIMED_OUT )) && limit=$E2E_WAIT_LATE
    quiet_us=$(e2e_us "$E2E_QUIET")
    now=${EPOCHREALTIME/./}; start=$now; end=$(( now + limit * 1000000 )); since=$now; last=
    while :; do
        if ! x_quiet_mark; then
            fail "the game ended while waiting for $what ($(tail -c 300 "$E2E_GAME_DIR/.stderr" 2>/dev/null))"
            return 1
        fi
        now=${EPOCHREALTIME/./}
        if [[ $E2E_MARK != "$last" || ! $E2E_MARK =~ ^(S:[0-9]+ ?)+$ ]]; then
            [[ -n "${E2E_TRACE:-}" ]] && echo "  not quiet: $E2E_MARK" >&2
            last=$E2E_MARK; since=$now
        elif (( now - since >= quiet_us )); then
            E2E_SETTLED_AT=$now
            [[ -n "${E2E_TRACE:-}" ]] && echo "settled: $what in $(( (now - start) / 1000 )) ms ($E2E_MARK)" >&2
            return 0
        fi
        if (( now >= end )); then
            E2E_TIMED_OUT=1
            fail "waited ${limit}s for $what: the game did not go quiet (main thread and X server: $E2E_MARK)"
            return 1
        fi
        e2e_pause "$E2E_POLL"
    done
}
# E2E_MARK: the marks of the game's main thread and of the X server, "state:wake-ups" each.
x_quiet_mark() {
    local game
    e2e_mark "$E2E_GAME" || return 1
    game=$E2E_MARK
    if [[ -n "${E2E_XSERVER:-}" ]] && e2e_mark "$E2E_XSERVER"; then E2E_MARK="$game $E2E_MARK"; fi
    return 0
}

# A timer of the game that the last step armed (before its x_settle) fires ms after that step:
# waits until that time has passed and the game is quiet again. The game wakes when a timer is
# due, so quiet after the due time means the timer's work is done, even where it changes
# nothing on screen.
x_timer() { # ms [what]
    local due=$(( E2E_SETTLED_AT + $1 * 1000 ))
    e2e_until "the game's clock to reach the timer" e2e_past "$due"
    x_settle "${2:-the work of the timer}"
}
e2e_past() { (( ${EPOCHREALTIME/./} >= $1 )); }

# Window pixels of a point of the world view given in its twips: the view stands 200 twips
# below the top of the background window, which fills the host window; 15 twips a pixel.
view_px() { echo "$(( ($1 + 7) / 15 )) $(( ($2 + 200 + 7) / 15 ))"; }

# Mouse and keys, each sent and then waited for until the game has handled it (x_settle).
# Two clicks of one button on one spot within the double-click time are a double click, whose
# second press is no press; separate clicks there come as a player's would, after that time.
E2E_LAST_CLICK=() E2E_LAST_CLICK_AT=0
x_click() { # x y [button]
    local button=${3:-1}
    if (( ${#E2E_LAST_CLICK[@]} == 3 )) && [[ ${E2E_LAST_CLICK[2]} == "$button" ]] \
        && (( ${E2E_LAST_CLICK[0]} - $1 <= 2 && $1 - ${E2E_LAST_CLICK[0]} <= 2 )) \
        && (( ${E2E_LAST_CLICK[1]} - $2 <= 2 && $2 - ${E2E_LAST_CLICK[1]} <= 2 )); then
        e2e_until -t 5 "the double-click time to pass" e2e_past $(( E2E_LAST_CLICK_AT + 600000 ))
    fi
    xdotool mousemove --window "$E2E_WID" "$1" "$2" click "$button"
    E2E_LAST_CLICK=("$1" "$2" "$button") E2E_LAST_CLICK_AT=${EPOCHREALTIME/./}
    x_settle "the click at $1,$2"
}
x_click_view() { # twips x, twips y [button]: a click on a world view point
    local p; p=$(view_px "$1" "$2"); x_click ${p% *} ${p#* } "${3:-1}"
}
x_key() { # key [repeat]
    xdotool key --repeat "${2:-1}" "$1"
    x_settle "the key $1"
}
x_type() { xdotool type --delay 60 "$1"; x_settle "the typed text $1"; }

# The window's close request (the host turns the terminate signal into one); sets E2E_RC.
e2e_close_x() {
    e2e_signal TERM "$E2E_GAME"
    if ! wait_for_exit "$E2E_GAME" "the game to end on closing"; then
        fail "the game did not end on closing"; e2e_signal KILL "$E2E_GAME"
    fi
    wait "$E2E_GAME"; E2E_RC=$?
}

# The screen grabber (tests/e2e/lib/xshot.cpp) and the row reader (xrows.cpp), built with the
# tests.
e2e_tool() { # name
    [[ -x "$E2E_BIN/$1" ]] || { fail "$E2E_BIN/$1 is missing: build the tests first"; e2e_done; }
}
e2e_xshot() { e2e_tool xshot; E2E_XSHOT="$E2E_BIN/xshot"; }
e2e_xrows() { e2e_tool xrows; E2E_XROWS="$E2E_BIN/xrows"; }

# Four bytes, little-endian, of a number.
e2e_le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))\\x$(printf %02x $(($1 >> 16 & 255)))\\x$(printf %02x $(($1 >> 24 & 255)))"; }

# A solid-colour picture (BMP, 24 bits) of w x h pixels, for comparing a window area with xshot.
e2e_solid_bmp() { # file w h r g b
    local f="$1" w="$2" h="$3" pad row size y
    pad=$(( (4 - w * 3 % 4) % 4 )); row=$(( w * 3 + pad )); size=$(( 54 + row * h ))
    mkdir -p "$(dirname "$f")"
    {
        printf 'BM'; e2e_le32 "$size"; e2e_le32 0; e2e_le32 54; e2e_le32 40; e2e_le32 "$w"; e2e_le32 "$h"
        printf '\x01\x00\x18\x00'; e2e_le32 0; e2e_le32 $(( row * h )); e2e_le32 2835; e2e_le32 2835; e2e_le32 0; e2e_le32 0
        for (( y = 0; y < h; ++y )); do
            printf "$(printf '\\x%02x\\x%02x\\x%02x' "$6" "$5" "$4")%.0s" $(seq "$w")
            head -c "$pad" /dev/zero
        done
    } > "$f"
}

# How closely the window shows a picture placed at a window point: prints "close mean" (xshot).
x_shot() { # picture left top [out.bmp]
    "$E2E_XSHOT" "$E2E_WID" "$1" "$2" "$3" ${4:+"$4"} | tr -d 'a-z='
}

# Compares the window with a picture (as x_shot) until an awk condition on close and mean holds
# or the limit passes; leaves the last reading in E2E_CLOSE and E2E_MEAN for the check that
# follows, which gives the verdict.
#   x_shot_until "$dir/Att/Ala.jpg" 0 13 'close >= 0.9'
x_shot_until() { # picture left top condition [out.bmp]
    e2e_until "$(basename "$1") at $2,$3 with $4" x_shot_holds "$@"
}
x_shot_holds() {
    local test=${4//close/c}
    read -r E2E_CLOSE E2E_MEAN < <(x_shot "$1" "$2" "$3" ${5:+"$5"})
    awk -v c="${E2E_CLOSE:-0}" -v mean="${E2E_MEAN:-999}" 'BEGIN { exit !('"$test"') }'
}
