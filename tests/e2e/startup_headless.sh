#!/usr/bin/env bash
# The real game started headless in a fresh folder: the start view's entry script writes
# variables and ends the program; the save file must hold what the start-up and script wrote.
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

dir=$(e2e_empty_world startup)
e2e_world_index "$dir" speele.tvk sakums spele runas.dat prieks.dat
crlf "$dir/galv.dat" <<'X'
[maini]
maini=mainigie
[sakums]
bilde=Skati\sakums.bmp
daudzums=4
sakumskom0=[X]=5+3
sakumskom1=[Y]=ab+cd
sakumskom2=[Z]=2-7
sakumskom3=#galv_dat\maini\atzime#=bijis
sakumskom4=-beigt-
X
# The data names the picture's folder in other letter case.
e2e_bmp "$dir/skati/sakums.bmp"

e2e_run_headless "$dir"
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC"
save="$dir/spele.sag"
expect_section "$save" Viskas
expect_line "$save" Viskas 'bilde=Skati\sakums.bmp'
expect_line "$save" Viskas skats=sakums
expect_section "$save" mainigie
expect_line "$save" mainigie 'X= 8'
expect_line "$save" mainigie Y=abcd
expect_line "$save" mainigie Z=-5
expect_line "$dir/galv.dat" maini atzime=bijis
# The program ended inside the entry script: the start-up's later steps did not run.
expect_no_text "$save" nauda "the start-up went on after -beigt-"
e2e_show_if_failed "$dir" spele.sag

e2e_done
