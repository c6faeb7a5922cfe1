#!/usr/bin/env bash
# The bag in a real window under Xvfb: "s" opens it, drawers swap with the hands by mouse
# button, the next-page arrow turns the page, Space leaves and saves; reopened, Back leaves it
# and closing the window saves again. Checks the save file's raw lines after each step.
# Args: <bin dir> <source dir>. Passes with a note when no Xvfb or xdotool is installed.
set -u
bin="$1"
[ -x "$bin/Tuvolk" ] || { echo "no Tuvolk in $bin"; exit 1; }
if [ -z "${TUVOLK_IN_XVFB:-}" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
        echo "no xvfb-run or xdotool: nothing to do"
        exit 0
    fi
    # A random first display number keeps parallel runs from taking the same one.
    exec env TUVOLK_IN_XVFB=1 xvfb-run -a -n $((100 + RANDOM % 800)) -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

w=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$w"' EXIT
cp "$bin/Tuvolk" "$w/"

crlf() { sed 's/$/\r/' > "$w/$1"; }
bmp() {  # a 1 x 1 picture
    mkdir -p "$(dirname "$w/$1")"
    printf 'BM\072\0\0\0\0\0\0\0\066\0\0\0\050\0\0\0\001\0\0\0\001\0\0\0\001\0\030\0\0\0\0\0\004\0\0\0\023\013\0\0\023\013\0\0\0\0\0\0\0\0\0\0\0\0\377\0' > "$w/$1"
}

crlf config.tvk <<'X'
[uzstaad]
Vlas=100
X
crlf index.tvk <<'X'
[index]
index=pasaule.tvk
X
crlf pasaule.tvk <<'X'
[index]
galv_dat=galv.dat
buut_dat=buut.dat
kast_dat=kast.dat
runas_dat=runa.dat
prieks=lietas.dat
skats=saakums
[current]
sinifile=speele
X
crlf galv.dat <<'X'
[saakums]
bilde=saakums.bmp
lauk_sk=0
[SOMA]
KABATA1kom0=#galv_dat\zurnals\kabata1#=jaa
X
crlf lietas.dat <<'X'
[nekas]
bilde=\att\nekas.bmp
[maize]
bilde=\att\maize.bmp
apraksts=Maizes klaips.
[nazis]
bilde=\att\nazis.bmp
[cirvis]
bilde=\att\cirvis.bmp
X
crlf speele.sag <<'X'
[Somas_saturs]
kabata 1=maize
kabata 2=nazis
kabata 6=cirvis
[Stringi]
rokapakreisi=nekas
rokapalabi=nekas
X
for p in saakums att/nekas att/maize att/nazis att/cirvis; do bmp "$p.bmp"; done

cd "$w"
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ./Tuvolk > out.txt 2>&1 &
pid=$!

wid=
for _ in $(seq 50); do
    wid=$(xdotool search --name '^Tuvolk$' 2>/dev/null | head -1)
    [ -n "$wid" ] && break
    sleep 0.2
done
[ -n "$wid" ] || { echo "no window"; cat out.txt; exit 1; }
sleep 1
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"

# Window pixels: the world view, and the bag over it, stand 13 pixels below the window's top.
at() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.2; }
click() { at "$1" "$2"; xdotool click "${3:-1}"; sleep 0.4; }
key() { xdotool key "$1"; sleep 0.6; }

fail=0
# Input is handled in order, so a step's save shows once its last line is there.
wait_line() { for _ in $(seq 50); do grep -qxF "$1"$'\r' speele.sag 2>/dev/null && return; sleep 0.2; done; }
expect() {  # exact line of the save file (CR LF in the file)
    if ! grep -qxF "$1"$'\r' speele.sag 2>/dev/null; then echo "missing in speele.sag ($2): $1"; fail=1; fi
}

click 400 300                 # the view, where no field is: the world view takes the keys
key s                         # opens the bag at page 1
click 230 120 1               # drawer 1 (maize) into the left hand
click 360 120 3               # drawer 2 (nazis) into the right hand
click 717 120                 # next page: entries 5..8
click 360 120 1               # drawer 2 of page 2 (cirvis) swaps with the left hand (maize)
key space                     # leaves the bag and saves
wait_line 'nu= 2'
for l in 'kabata 1=nekas' 'kabata 2=nekas' 'kabata 6=maize' 'kabata 0=nekas' 'kabata 35=nekas' \
         'rokapakreisi=cirvis' 'rokapalabi=nazis' 'kab= 2' 'numis= 6' 'max= 3' 'nu= 2'; do
    expect "$l" "after Space"
done
grep -qxF 'kabata1=jaa'$'\r' galv.dat || { echo "the KABATA1 comment lines did not run"; fail=1; }

key s                         # reopens the bag at page 1
click 230 120 1               # drawer 1 (nekas) takes the left hand (cirvis)
click 710 489                 # Back
wait_line 'kabata 1=cirvis'
expect 'kabata 1=cirvis' "after Back"
expect 'rokapakreisi=nekas' "after Back"
expect 'kab= 1' "after Back"

kill -TERM "$pid"             # the window's close request
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then
    echo "Tuvolk did not end on closing"
    fail=1
else
    wait "$pid" 2>/dev/null
    rc=$?
    [ $rc -eq 0 ] || { echo "Tuvolk ended with status $rc on closing"; fail=1; }
fi
pid=
expect 'kabata 1=cirvis' "after closing"
expect 'rokapakreisi=nekas' "after closing"
expect 'rokapalabi=nazis' "after closing"

if [ $fail -ne 0 ]; then
    echo "--- output:"; cat out.txt
    echo "--- speele.sag:"; cat speele.sag 2>/dev/null
fi
exit $fail
