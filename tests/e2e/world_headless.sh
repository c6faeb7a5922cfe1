#!/usr/bin/env bash
# The game on a small world: the start view's entry script writes a file, switches views, the
# next view's script writes again, adds a clock step and ends the game with "-beigt-".
# Args: <bin dir> <source dir>.
set -u
bin="$1"
[ -x "$bin/Tuvolk" ] || { echo "no Tuvolk in $bin"; exit 1; }
w=$(mktemp -d)
trap 'rm -rf "$w"' EXIT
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
bilde=att\Pirmais.bmp
daudzums=2
saakumskom0=#galv_dat\zurnals\pirmais#=saakums
saakumskom1=->OTRS|zin-nekad
saakumskom2=stop
[OTRS]
bilde=ATT\otrais.BMP
daudzums=4
OTRSkom0=#galv_dat\zurnals\otrais#=otrs
OTRSkom1=zin-Labdien
OTRSkom2=:laiks:>1  zin-modinaataajs
OTRSkom3=-beigt-
OTRSkom4=#galv_dat\zurnals\peec#=nekad
X
bmp att/pirmais.bmp
bmp att/otrais.bmp

( cd "$w" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 30 ./Tuvolk ) > "$w/out.txt" 2>&1
rc=$?
fail=0
[ $rc -eq 124 ] && { echo "Tuvolk did not end by itself"; fail=1; }

expect() {  # file, exact line (CR LF in the file)
    if ! grep -qxF "$2"$'\r' "$w/$1"; then echo "missing in $1: $2"; fail=1; fi
}
expect galv.dat '[zurnals]'
expect galv.dat 'pirmais=saakums'
expect galv.dat 'otrais=otrs'
expect galv.dat '[pulkstenis1]'
expect galv.dat 'solis=zin-modinaataajs'
expect galv.dat 'skaits= 1'
expect speele.sag 'skats=OTRS'
expect speele.sag 'bilde=ATT\otrais.BMP'
if grep -q 'peec=' "$w/galv.dat"; then echo "a line after -beigt- ran"; fail=1; fi

if [ $fail -ne 0 ]; then
    echo "--- exit $rc; output:"; cat "$w/out.txt"
    echo "--- galv.dat:"; cat "$w/galv.dat"
    echo "--- speele.sag:"; cat "$w/speele.sag" 2>/dev/null
fi
exit $fail
