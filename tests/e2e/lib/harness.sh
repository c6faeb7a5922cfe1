# Shared helpers for the end-to-end scripts: a fresh game folder per run, the real binary run
# headless or under a private X server, and checks on the raw INI text it leaves behind.
# Source it, then call e2e_init "$@" with the <bin dir> <source dir> arguments.

set -uo pipefail

E2E_FAILS=0

e2e_init() {
    E2E_BIN=$(cd "$1" && pwd)
    E2E_SRC=$(cd "$2" && pwd)
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tuvolk-e2e.XXXXXX")
    E2E_PIDS=()
    trap e2e_cleanup EXIT
    if [[ ! -x "$E2E_BIN/Tuvolk" ]]; then
        echo "FATAL: $E2E_BIN/Tuvolk is missing" >&2
        exit 1
    fi
}

e2e_cleanup() {
    local p
    for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${E2E_PIDS[@]}"; do wait "$p" 2>/dev/null; done
    # Keep the folder of a failed run for a look at the files.
    if (( E2E_FAILS == 0 )); then rm -rf "$E2E_TMP"; else echo "kept: $E2E_TMP" >&2; fi
}

fail() { echo "FAIL: $*" >&2; E2E_FAILS=$((E2E_FAILS + 1)); }
pass() { echo "ok: $*"; }

# Ends the script with the verdict.
e2e_done() {
    if (( E2E_FAILS > 0 )); then echo "$E2E_FAILS check(s) failed" >&2; exit 1; fi
    echo "all checks passed"
    exit 0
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

# Writes stdin to a file with CRLF line ends, as the data's home platform wrote them.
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
e2e_run_headless() { # dir [seconds]
    local dir="$1" secs="${2:-20}"
    ( cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 "$secs" ./Tuvolk \
        > "$dir/.stdout" 2> "$dir/.stderr" )
    E2E_RC=$?
    if (( E2E_RC == 124 || E2E_RC == 137 )); then
        fail "the game did not end within ${secs}s"
    fi
    return $E2E_RC
}

# --- running in a window under Xvfb -------------------------------------------------------

# Runs the calling script again inside its own X server (a random first display number, so
# parallel tests do not race for one). Call right after e2e_init's arguments are known.
e2e_need_x() { # "$0" "$@"
    [[ -n "${E2E_IN_XVFB:-}" ]] && return 0
    local script="$1"; shift
    exec env E2E_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" \
        bash "$script" "$@"
}

# Starts the game in its folder in a real window; sets E2E_GAME (pid) and E2E_WID.
e2e_start_x() { # dir
    local dir="$1" i
    ( cd "$dir" && exec env SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
        ./Tuvolk > "$dir/.stdout" 2> "$dir/.stderr" ) &
    E2E_GAME=$!
    E2E_PIDS+=("$E2E_GAME")
    E2E_WID=
    for i in $(seq 50); do
        E2E_WID=$(xdotool search --onlyvisible --name '^Tuvolk$' 2>/dev/null | head -1)
        [[ -n "$E2E_WID" ]] && break
        sleep 0.2
    done
    if [[ -z "$E2E_WID" ]]; then
        fail "no game window ($(tail -c 300 "$dir/.stderr"))"
        e2e_done
    fi
    sleep 1
    xdotool windowfocus --sync "$E2E_WID" 2>/dev/null || xdotool windowfocus "$E2E_WID"
}

# Window pixels of a point of the world view given in its twips: the view stands 200 twips
# below the top of the background window, which fills the host window; 15 twips a pixel.
view_px() { echo "$(( ($1 + 7) / 15 )) $(( ($2 + 200 + 7) / 15 ))"; }

# Mouse and keys, each followed by a short pause for the game to act.
x_click() { # x y [button]
    xdotool mousemove --window "$E2E_WID" "$1" "$2"; sleep 0.2
    xdotool click "${3:-1}"; sleep 0.5
}
x_click_view() { # twips x, twips y [button]: a click on a world view point
    local p; p=$(view_px "$1" "$2"); x_click ${p% *} ${p#* } "${3:-1}"
}
x_key() { xdotool key "$1"; sleep 0.6; }
x_type() { xdotool type --delay 60 "$1"; sleep 0.4; }

# Waits until a file holds a line (the game writes as it goes), up to a few seconds.
wait_for_line() { # file section "key=value" [seconds]
    local i
    for i in $(seq $(( ${4:-5} * 5 ))); do
        awk -v s="$2" -v want="$3" '
            /^\[.*\]/ { name = $0; sub(/\r$/, "", name); sub(/^\[/, "", name); sub(/\].*$/, "", name); insec = (tolower(name) == tolower(s)); next }
            insec && $0 == want "\r" { found = 1; exit }
            END { exit !found }' "$1" 2>/dev/null && return 0
        sleep 0.2
    done
    return 1
}

# The window's close request (the host turns the terminate signal into one); sets E2E_RC.
e2e_close_x() {
    local i
    kill -TERM "$E2E_GAME" 2>/dev/null
    for i in $(seq 50); do kill -0 "$E2E_GAME" 2>/dev/null || break; sleep 0.2; done
    if kill -0 "$E2E_GAME" 2>/dev/null; then fail "the game did not end on closing"; kill -KILL "$E2E_GAME"; fi
    wait "$E2E_GAME"; E2E_RC=$?
}

# Builds the picture comparer (X and SDL image libraries, which the game's build needs too).
e2e_xshot() {
    E2E_XSHOT="$E2E_TMP/xshot"
    g++ -std=c++20 -O1 -o "$E2E_XSHOT" "$E2E_SRC/tests/e2e/lib/xshot.cpp" \
        $(pkg-config --cflags --libs x11 sdl2 SDL2_image) || { fail "cannot build xshot"; e2e_done; }
}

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
x_shot() { # picture left top
    "$E2E_XSHOT" "$E2E_WID" "$1" "$2" "$3" | tr -d 'a-z='
}
