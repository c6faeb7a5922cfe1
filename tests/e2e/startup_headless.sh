#!/bin/bash
# The real game started headless in a fresh folder: the start view's entry script writes
# variables and ends the program; the save file must hold what the start-up and script wrote.
set -u
bin="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$bin/Tuvolk" "$work/Tuvolk"
crlf() { printf '%s\r\n' "$@"; }

crlf '[index]' 'index=speele.tvk' > "$work/index.tvk"
crlf '[index]' 'galv_dat=galv.dat' 'buut_dat=buut.dat' 'kast_dat=kast.dat' 'runas_dat=runas.dat' \
     'prieks=prieks.dat' 'skats=sakums' '[current]' 'sinifile=spele' > "$work/speele.tvk"
crlf '[maini]' 'maini=mainigie' '[sakums]' 'bilde=Skati\sakums.bmp' 'daudzums=4' \
     'sakumskom0=[X]=5+3' 'sakumskom1=[Y]=ab+cd' 'sakumskom2=[Z]=2-7' \
     'sakumskom3=#galv_dat\maini\atzime#=bijis' 'sakumskom4=-beigt-' > "$work/galv.dat"

# A 1 x 1 picture; the data names its folder in other letter case.
mkdir "$work/skati"
printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\x20\x40\x60\0' \
    > "$work/skati/sakums.bmp"

cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 ./Tuvolk
rc=$?
if [ $rc -eq 124 ]; then echo "the game did not end"; exit 1; fi

fail=0
expect() {
    if ! grep -qxF "$(printf '%s\r' "$1")" "$2"; then echo "missing in $2: '$1'"; fail=1; fi
}
[ -f spele.sag ] || { echo "no save file"; ls -la; exit 1; }
expect '[Viskas]' spele.sag
expect 'bilde=Skati\sakums.bmp' spele.sag
expect 'skats=sakums' spele.sag
expect '[mainigie]' spele.sag
expect 'X= 8' spele.sag
expect 'Y=abcd' spele.sag
expect 'Z=-5' spele.sag
expect 'atzime=bijis' galv.dat
# The program ended inside the entry script: the start-up's later steps did not run.
if grep -q 'nauda' spele.sag; then echo "the start-up went on after -beigt-"; fail=1; fi
[ $fail -eq 0 ] || { echo "--- spele.sag"; cat -A spele.sag; }
exit $fail
