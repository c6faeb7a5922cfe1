#!/bin/bash
# CPU use while the player reads or thinks: the real game left in each state the data can leave
# it waiting in, side by side with floors (the forms demo window: one that only waits for
# events, and ones woken by a timer every 16 ms and 70 ms), each under its own Xvfb, over
# the same 10 s. The CPU time of each program comes from /proc, as a percentage of one core,
# with the main thread's share (the forms loop) and how often it woke.
# The states are small variants of the demo world, made in a temp folder:
#   view          a view with nothing going on
#   conversation  a talk whose opening script ran "beigt-info" (a 1 ms message timer)
#   movie         a movie left ticking after "naak" (no "viss" to end it)
#   message       a 70 ms message kept up by a talk's speech bubble
#   sheet         the character sheet shown ("p"), its clock running (a 60 s timer)
# and the floors it is measured against, the window waking as often as the state asks:
#   floor         no timer, against view and sheet (whose clock does not tick in 10 s)
#   floor-16ms    a 16 ms timer (the shortest the forms layer runs), against conversation and movie
#   floor-70ms    a 70 ms timer, against message
# Each floor also does what the game must at its start: it opens the sound device, which closes
# again after its silence, and shows a picture of the demo world, so the picture and font
# libraries are loaded; the ratio to it is the game's own cost. Target: every game state at most
# 3x its floor. The ratio, not the share of a core, is judged: on a busy machine every program,
# the floors too, costs more. Exits 1 when a target is missed.
# Usage: tools/idle-cpu.sh [bin dir] [shots dir]   (default: build/bin of this checkout; with a
# shots dir, a screenshot of each state is kept there, to see that each state was reached)
set -euo pipefail
SECONDS_MEASURED=10

# ---------------------------------------------------------------- inside one X server
if [[ ${1:-} == --inside ]]; then
    # --inside <out prefix> <folder> <input> <program> [args...]: starts the program in the
    # folder, gives the input once its window shows, and waits for its end.
    out=$2 dir=$3 input=$4
    shift 4
    export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
    cd "$dir"
    "$@" > "$out.stdout" 2> "$out.stderr" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    wid=$(timeout 30 xdotool search --sync --onlyvisible --name '^(Tuvolk|Forms window demo)$' | head -1)
    [[ -n $wid ]] || { echo "no window" > "$out.failed"; exit 1; }
    sleep 1
    if [[ $input == sheet ]]; then
        xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
        xdotool mousemove --window "$wid" 400 300 click 1
        sleep 0.5
        xdotool key p
    fi
    echo "$pid" > "$out.pid"
    wait "$pid" || true
    trap - EXIT
    exit 0
fi

# ---------------------------------------------------------------- the states
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=$(cd "${1:-$ROOT/build/bin}" && pwd)
SHOTS=${2:-}
for tool in Xvfb xauth xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
done
for prog in Tuvolk forms_window_demo; do
    [[ -x $BIN/$prog ]] || { echo "$BIN/$prog not built" >&2; exit 1; }
done
[[ -z $SHOTS ]] || { mkdir -p "$SHOTS"; SHOTS=$(cd "$SHOTS" && pwd); }

WORK=$(mktemp -d)
E2E_TMP=$WORK
# shellcheck source=../tests/e2e/lib/harness.sh
source "$ROOT/tests/e2e/lib/harness.sh"  # crlf_append, ini_put, e2e_xvfb
set -e

# A copy of the demo world starting at a view of our own; prints the folder.
world() { # name start-view
    local dir="$WORK/$1"
    mkdir -p "$dir"
    cp -r "$ROOT/data/demo/." "$dir/"
    cp "$BIN/Tuvolk" "$dir/Tuvolk"
    crlf_append "$dir/Galvenais.dat" <<'EOF'

[klusums]
bilde=Att\Mols.jpg
daudzums=0
klusumskom0=[mieriigs]=1
lauk_sk=0

[saruna]
bilde=Att\Mezs.jpg
daudzums=0
sarunakom0=runa(Vecis)
lauk_sk=0

[kino]
bilde=Att\Maaja.jpg
daudzums=0
kinokom0=filma(Bezgaliiga)
lauk_sk=0

[Bezgaliiga]
solis0=naak

[zinja]
bilde=Att\Mezs.jpg
daudzums=1
zinjakom0=zin-A
zinjakom1=runa(Vecis)
lauk_sk=0
EOF
    ini_put "$dir/Sala.ini" index skats "$2"
    echo "$dir"
}

names=() outs=() pids=() servers=()
cleanup() {
    for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    for p in "${servers[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# Each program under an X server of its own, which takes a free display itself (the harness's).
start() { # name folder input program [args...]
    local name=$1 dir=$2 input=$3 out="$WORK/$1" xdir="$WORK/x-$1"
    shift 3
    names+=("$name")
    outs+=("$out")
    mkdir -p "$xdir"
    e2e_xvfb "$xdir" || { echo "$name: the X server did not start: $(tail -c 300 "$xdir/log")" >&2; exit 1; }
    servers+=("$E2E_XPID")
    DISPLAY=":$E2E_XDISPLAY" XAUTHORITY="$xdir/client" \
        bash "$0" --inside "$out" "$dir" "$input" "$@" > /dev/null 2>&1 &
}

mkdir -p "$WORK/floor" "$WORK/floor-16ms" "$WORK/floor-70ms"
like_game=(--like-game "$ROOT/data/demo/Att/Mols.jpg")
start floor "$WORK/floor" none "$BIN/forms_window_demo" "$WORK/floor/events.log" "${like_game[@]}"
start floor-16ms "$WORK/floor-16ms" none "$BIN/forms_window_demo" "$WORK/floor-16ms/events.log" --timer 16 "${like_game[@]}"
start floor-70ms "$WORK/floor-70ms" none "$BIN/forms_window_demo" "$WORK/floor-70ms/events.log" --timer 70 "${like_game[@]}"

dir=$(world view klusums)
start view "$dir" none ./Tuvolk

dir=$(world conversation saruna)
ini_put "$dir/Runas.dat" Vecis saciitaiskom0 beigt-info
start conversation "$dir" none ./Tuvolk

dir=$(world movie kino)
start movie "$dir" none ./Tuvolk

# One letter at 69 ms a letter, and 1: a 70 ms message. The talk's opening script shows another
# message while the bubble is up, which restarts that timer and keeps the message up.
dir=$(world message zinja)
ini_put "$dir/config.tvk" uzstaad Vlas 69
ini_put "$dir/Runas.dat" Vecis saciitaiskom0 "zin-B"
start message "$dir" none ./Tuvolk

dir=$(world sheet klusums)
start sheet "$dir" sheet ./Tuvolk

for i in "${!names[@]}"; do
    for _ in $(seq 150); do
        [[ -s ${outs[$i]}.pid || -e ${outs[$i]}.failed ]] && break
        sleep 0.2
    done
    [[ -s ${outs[$i]}.pid ]] || { echo "${names[$i]}: the program did not start: $(cat "${outs[$i]}".stderr 2>/dev/null)" >&2; exit 1; }
    pids+=("$(cat "${outs[$i]}.pid")")
done
sleep 3  # past the start-up work and the opening messages

# Per program, from each thread's schedstat (exact, where /proc/<pid>/stat counts 10 ms clock
# ticks) and status: nanoseconds on a CPU over all its threads, those of the main thread (the
# forms loop), and the main thread's wake-ups (voluntary context switches). Any other thread
# (SDL's audio thread, while a sound plays and for 1.5 s after) shows as the difference.
usage() {
    local t total=0 main=0 wakes=0 ns
    for t in /proc/"$1"/task/*; do
        read -r ns _ < "$t/schedstat" 2>/dev/null || continue
        total=$((total + ns))
    done
    read -r main _ < "/proc/$1/task/$1/schedstat"
    wakes=$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "/proc/$1/task/$1/status")
    echo "$total $main $wakes"
}
before=()
for p in "${pids[@]}"; do before+=("$(usage "$p")"); done
sleep "$SECONDS_MEASURED"
after=()
for p in "${pids[@]}"; do after+=("$(usage "$p")"); done

if [[ -n $SHOTS ]]; then
    for i in "${!names[@]}"; do
        env=$(tr '\0' '\n' < "/proc/${pids[$i]}/environ")
        DISPLAY=$(sed -n 's/^DISPLAY=//p' <<< "$env") XAUTHORITY=$(sed -n 's/^XAUTHORITY=//p' <<< "$env") \
            /usr/bin/import -window root "$SHOTS/${names[$i]}.png" || true
    done
fi

percent() { awk -v d="$1" -v s="$SECONDS_MEASURED" 'BEGIN { printf "%.2f", d / 1e9 / s * 100 }'; }
declare -A core
for i in "${!names[@]}"; do
    read -r t0 _ _ <<< "${before[$i]}"
    read -r t1 _ _ <<< "${after[$i]}"
    core[${names[$i]}]=$(percent $((t1 - t0)))
done
status=0
printf '%-14s %7s %12s %12s %8s  %s\n' state "% core" "main thread" "its wakes/s" "x floor" "target"
for i in "${!names[@]}"; do
    name=${names[$i]}
    read -r t0 m0 w0 <<< "${before[$i]}"
    read -r t1 m1 w1 <<< "${after[$i]}"
    p=${core[$name]}
    main=$(percent $((m1 - m0)))
    wakes=$(awk -v w=$((w1 - w0)) -v s="$SECONDS_MEASURED" 'BEGIN { printf "%.1f", w / s }')
    # Each state against the floor that wakes as often as it.
    case $name in
        view) floor=floor ;;
        message) floor="floor-70ms" ;;
        sheet) floor=floor ;;
        conversation | movie) floor="floor-16ms" ;;
        *) floor="" ;;
    esac
    ratio="" verdict=""
    if [[ -n $floor ]]; then
        # A floor under 0.05 % counts as 0.05 %.
        ratio=$(awk -v p="$p" -v f="${core[$floor]}" 'BEGIN { if (f < 0.05) f = 0.05; printf "%.2f", p / f }')
        if awk -v r="$ratio" 'BEGIN { exit !(r <= 3) }'; then
            verdict="<= 3x $floor: ok"
        else
            verdict="<= 3x $floor: MISSED"
            status=1
        fi
    fi
    printf '%-14s %7s %12s %12s %8s  %s\n' "$name" "$p" "$main" "$wakes" "$ratio" "$verdict"
done
exit $status
