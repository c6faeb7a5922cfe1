#!/usr/bin/env bash
# The game in a real window under Xvfb: a click on a field, then Esc, Yes, a typed name, Save,
# No, and closing the window. Checks the field's script, the named save and the closing saves.
# Args: <bin dir> <source dir>. Passes with a note when no Xvfb or xdotool is installed.
set -u
bin="$1"
[ -x "$bin/Tuvolk" ] || { echo "no Tuvolk in $bin"; exit 1; }
if [ -z "${TUVOLK_IN_XVFB:-}" ]; then
    if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
        echo "no xvfb-run or xdotool: nothing to do"
        exit 0
    fi
    exec env TUVOLK_IN_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

w=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$w"' EXIT
cp "$bin/Tuvolk" "$w/"

crlf() { sed 's/$/\r/' > "$w/$1"; }
bmp() {  # a 1 x 1 picture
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
lauk_sk=1
Xg 1=300
Yg 1=3000
Xp 1=2000
Yp 1=5000
Palama 1=akmens
Suga 1=
akmensuzdevumu_sk=0
akmenskom0=#galv_dat\zurnals\klikskis#=jaa
X
crlf speele.sag <<'X'
[Stringi]
rokapakreisi=nazis
rokapalabi=nekas
X
bmp saakums.bmp
printf '#!/bin/sh\necho ran >> bat.txt\n' > "$w/stopsnd.bat"
chmod +x "$w/stopsnd.bat"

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

# Window pixels: the world view stands 200 twips below the background's top; 15 twips a pixel.
at() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.2; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.4; }

click 66 280                  # the field "akmens"
xdotool key Escape; sleep 0.4  # the panel: save the game?
click 612 533                 # Yes: asks for a name
for _ in $(seq 12); do xdotool key BackSpace; done
xdotool type --delay 50 manaspele; sleep 0.4
click 661 557                 # Save: the named save, then: end the game?
click 725 533                 # No: back to the game
sleep 0.5
kill -TERM "$pid"             # the window's close request
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
fail=0
if kill -0 "$pid" 2>/dev/null; then
    echo "Tuvolk did not end on closing"
    fail=1
else
    wait "$pid" 2>/dev/null
    rc=$?
    [ $rc -eq 0 ] || { echo "Tuvolk ended with status $rc on closing"; fail=1; }
fi
pid=
sleep 0.5

expect() {  # file, exact line (CR LF in the file)
    if ! grep -qxF "$2"$'\r' "$1" 2>/dev/null; then echo "missing in $1: $2"; fail=1; fi
}
expect galv.dat 'klikskis=jaa'
[ -f manaspele.sag ] || { echo "no manaspele.sag"; fail=1; }
expect manaspele.sag 'index=pasaule.tvk'
expect manaspele.sag 'skats=saakums'
expect manaspele.sag 'bilde=saakums.bmp'
expect speele.sag 'rokapakreisi=nazis'
expect speele.sag 'rokapalabi=nekas'
expect speele.sag 'skats=saakums'
# The world view's closing and the background's each run the batch file once.
runs=$(grep -c '^ran$' bat.txt 2>/dev/null || true)
[ "${runs:-0}" = 2 ] || { echo "stopsnd.bat ran ${runs:-0} times"; fail=1; }

if [ $fail -ne 0 ]; then
    echo "--- output:"; cat out.txt
    echo "--- speele.sag:"; cat speele.sag 2>/dev/null
    echo "--- galv.dat:"; cat galv.dat
fi
exit $fail
