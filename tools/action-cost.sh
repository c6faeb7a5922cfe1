#!/bin/bash
# What a player's action costs against its floor: the game's CPU time for each click that
# switches the view, opens a container, leaves it with Back, or settles a purchase (the Yes of
# the market), side by side with the same click on a minimal window that only draws a view's
# picture again (tools/action-cost/floor.c, its renderer chosen as the game chooses its own).
# The game plays a small variant of the demo world made in a temp folder: two views with a
# passage each way, a container without a lock and the old man's market, opened from the first
# view. Each program runs under an X server of its own; before each click the pointer is put in
# place and both wait until quiet, then the CPU time of all the program's threads is read from
# /proc before the click and after it has been handled and drawn (the program and its X server
# quiet again, as the window tests wait for input). Prints each action's median CPU time, the
# floor's median over the clicks made beside it, and their ratio. Target: every action within
# 3x its floor; exits 1 otherwise.
# Usage: tools/action-cost.sh [bin dir]   (default: build/bin of this checkout; RUNS=n sets the
# number of view switches, container visits and market visits' purchases measured, 11 by
# default; SDL_RENDER_DRIVER=software measures that renderer in both)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RUNS=${RUNS:-11}
LIMIT=3

BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
[[ -x $BIN/Tuvolk ]] || { echo "$BIN/Tuvolk not built" >&2; exit 1; }
for tool in Xvfb xauth xdotool cc pkg-config; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
done
# shellcheck source=../tests/e2e/lib/harness.sh
source "$ROOT/tests/e2e/lib/harness.sh"  # e2e_need_x, e2e_xvfb, x_settle, view_px, ini_put
set -e
e2e_need_x "$0" "$@"

WORK=$(mktemp -d)
E2E_TMP=$WORK E2E_PIDS=()
FLOOR_X=
cleanup() {
    local p
    for p in "${E2E_PIDS[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    [[ -z $FLOOR_X ]] || kill -TERM "$FLOOR_X" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# shellcheck disable=SC2046
cc -O2 -o "$WORK/floor" "$ROOT/tools/action-cost/floor.c" $(pkg-config --cflags --libs sdl2 SDL2_image)

# ---------------------------------------------------------------- the world
world="$WORK/world"
mkdir -p "$world"
cp -r "$ROOT/data/demo/." "$world/"
cp "$BIN/Tuvolk" "$world/Tuvolk"
crlf_append "$world/Galvenais.dat" <<'EOF'

[ac_viens]
bilde=Att\Mols.jpg
daudzums=3
ac_vienskom0=ja ([ac_nauda]<>1);
ac_vienskom1=[AG]=1000
ac_vienskom2=[ac_nauda]=1
ac_vienskom3=+++
lauk_sk=3
Xg 1=0
Yg 1=0
Xp 1=3000
Yp 1=3000
Palama 1=uz_divi
Suga 1=paareja
paareja 1=ac_divi
paarejas_atsleega 1=nekas
Xg 2=4500
Yg 2=0
Xp 2=7500
Yp 2=3000
Palama 2=ac_lade
Suga 2=kaste
ac_lade::kastes_vaards=ac_lade
Xg 3=9000
Yg 3=0
Xp 3=12000
Yp 3=3000
Palama 3=tirgotaajs
Suga 3=runaa
tirgotaajsuzdevumu_sk=0
tirgotaajskom0=tirgus(Vecis)

[ac_divi]
bilde=Att\Mezs.jpg
daudzums=0
ac_divikom0=[ac_divi_redzeets]=1
lauk_sk=1
Xg 1=4500
Yg 1=4500
Xp 1=7500
Yp 1=7500
Palama 1=uz_viens
Suga 1=paareja
paareja 1=ac_viens
paarejas_atsleega 1=nekas
EOF
crlf_append "$world/Kastes.dat" <<'EOF'

[ac_lade]
kastes_vaards=ac_lade
kastes_prasme=
kastes_liimenis=0
kastes_atsleega=nekas
veeta1=maize
veeta2=nekas
EOF
ini_put "$world/Sala.ini" index skats ac_viens
# Wares in all seven of the old man's slots, a purchase from each.
for k in 4:rieksts 5:maize 6:nazis 7:guns; do ini_put "$world/Buutnes.dat" Vecis "vieta${k%%:*}" "${k#*:}"; done

# ---------------------------------------------------------------- the programs
export SDL_AUDIODRIVER=dummy
( cd "$world" && exec env SDL_VIDEODRIVER=x11 ./Tuvolk > "$world/.stdout" 2> "$world/.stderr" ) &
GAME=$!
E2E_PIDS+=("$GAME")
GAME_DISPLAY=$DISPLAY GAME_AUTH=$XAUTHORITY GAME_X=${E2E_XSERVER:-}
GAME_WID=$(timeout 60 xdotool search --sync --onlyvisible --name '^Tuvolk$' | head -1) || true
[[ -n $GAME_WID ]] || { echo "no game window: $(tail -c 300 "$world/.stderr")" >&2; exit 1; }

mkdir -p "$WORK/x-floor"
e2e_xvfb "$WORK/x-floor" || { echo "the floor's X server did not start" >&2; exit 1; }
FLOOR_X=$E2E_XPID FLOOR_DISPLAY=":$E2E_XDISPLAY" FLOOR_AUTH="$WORK/x-floor/client"
DISPLAY=$FLOOR_DISPLAY XAUTHORITY=$FLOOR_AUTH SDL_VIDEODRIVER=x11 \
    "$WORK/floor" "$ROOT/data/demo/Att/Mols.jpg" > "$WORK/floor.out" 2>&1 &
FLOOR=$!
E2E_PIDS+=("$FLOOR")
FLOOR_WID=$(DISPLAY=$FLOOR_DISPLAY XAUTHORITY=$FLOOR_AUTH timeout 60 \
    xdotool search --sync --onlyvisible --name '^action-cost floor$' | head -1) || true
[[ -n $FLOOR_WID ]] || { echo "no floor window: $(tail -c 300 "$WORK/floor.out")" >&2; exit 1; }

# Which program the next steps drive (the harness's x_settle watches E2E_GAME and its server).
on_game() { E2E_GAME=$GAME E2E_XSERVER=$GAME_X E2E_GAME_DIR=$world WID=$GAME_WID DISPLAY=$GAME_DISPLAY XAUTHORITY=$GAME_AUTH; }
on_floor() { E2E_GAME=$FLOOR E2E_XSERVER=$FLOOR_X E2E_GAME_DIR=$WORK WID=$FLOOR_WID DISPLAY=$FLOOR_DISPLAY XAUTHORITY=$FLOOR_AUTH; }
export DISPLAY XAUTHORITY
on_game
x_settle "the game's first screen"
on_floor
x_settle "the floor's first screen"

# Nanoseconds on a CPU over all the program's threads.
cpu_ns() {
    local t total=0 ns
    for t in /proc/"$1"/task/*; do
        read -r ns _ < "$t/schedstat" 2>/dev/null || continue
        total=$((total + ns))
    done
    echo "$total"
}

# A click at window pixels on the program driven now; its CPU time in microseconds is left in
# COST. The pointer goes there first, and what its move did is not counted.
click() { # x y button
    local before after
    xdotool mousemove --window "$WID" "$1" "$2"
    x_settle "the pointer at $1,$2"
    before=$(cpu_ns "$E2E_GAME")
    xdotool click "$3"
    x_settle "the click at $1,$2"
    after=$(cpu_ns "$E2E_GAME")
    COST=$(( (after - before) / 1000 ))
}

# A click on a world view point (twips), unmeasured: the way to the next measured state.
step() { # x y [button]
    local p
    on_game
    p=$(view_px "$1" "$2")
    click ${p% *} ${p#* } "${3:-1}"
}
# The same, as an action measured beside a click on the floor.
: > "$WORK/runs"
action() { # name x y [button]
    local p game
    on_game
    p=$(view_px "$2" "$3")
    click ${p% *} ${p#* } "${4:-1}"
    game=$COST
    on_floor
    click ${p% *} ${p#* } "${4:-1}"
    echo "$1 $game $COST" >> "$WORK/runs"
}

# ---------------------------------------------------------------- the actions
# Each step is checked where the files tell it: a click that did not do its action is no cost.
view_is() {
    [[ $(ini_raw "$world/Speeleetaajs.sag" Viskas skats) == "$1" ]] || { echo "the view is not $1" >&2; exit 1; }
}
# Each state once first, not counted: its pictures are read and decoded for the first time.
step 1500 1500; step 6000 6000          # to the second view and back
step 6000 1500; step 1085 1055          # the container and its Back
for _ in $(seq "$RUNS"); do
    action "view-switch" 1500 1500
    view_is ac_divi
    action "view-switch" 6000 6000
    view_is ac_viens
    action "container-open" 6000 1500
    action "container-back" 1085 1055
done
# The market's slots (centres, in its own twips, which are the view's), Yes and Back.
slots=(0 "1732 1807" "7657 2482" "5107 2482" "7657 4132" "1657 3382" "3382 3157" "4057 4657")
purchases=0 visit=0
while (( purchases < RUNS )); do
    step 10500 1500                     # the old man's market
    first=1
    # After the first visit the right hand holds what was bought last: it is put into the
    # emptied first slot, free, and the purchases go on from the second.
    (( visit > 0 )) && { step ${slots[1]} 3; first=2; }
    for k in $(seq "$first" 7); do
        (( purchases < RUNS )) || break
        step ${slots[$k]} 3             # the right hand takes the ware: the question
        action "purchase" 6900 5210     # Yes
        purchases=$((purchases + 1))
    done
    step 440 410                        # Back
    visit=$((visit + 1))
done
on_game
money=$(ini_raw "$world/Speeleetaajs.sag" vispar nauda || echo "?")
[[ $money =~ ^[0-9]+$ ]] && (( money < 1000 )) || { echo "the purchases were not paid (money: $money)" >&2; exit 1; }

# ---------------------------------------------------------------- the verdict
median() { # action column
    awk -v a="$1" -v c="$2" '$1 == a { print $c }' "$WORK/runs" | sort -n |
        awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
status=0
renderer=${SDL_RENDER_DRIVER:-as the game chooses}
printf 'CPU per click, median (renderer: %s)\n' "$renderer"
printf '%-16s %6s %12s %12s %8s  %s\n' action clicks "game ms" "floor ms" ratio "target: <= ${LIMIT}x"
for name in view-switch container-open container-back purchase; do
    n=$(awk -v a="$name" '$1 == a' "$WORK/runs" | wc -l)
    g=$(median "$name" 2) f=$(median "$name" 3)
    verdict=$(awk -v g="$g" -v f="$f" -v l="$LIMIT" 'BEGIN { r = g / (f > 0 ? f : 1); printf "%.2f %s", r, r <= l ? "ok" : "MISSED" }')
    [[ $verdict == *ok ]] || status=1
    printf '%-16s %6d %12.2f %12.2f %8s  %s\n' "$name" "$n" "$(awk -v v="$g" 'BEGIN { print v / 1000 }')" \
        "$(awk -v v="$f" 'BEGIN { print v / 1000 }')" "${verdict% *}" "${verdict#* }"
done
exit $status
