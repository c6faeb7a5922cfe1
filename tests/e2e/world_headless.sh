#!/usr/bin/env bash
# The game on a small world: the start view's entry script writes a file, switches views, the
# next view's script writes again, adds a clock step and ends the game with "-beigt-".
source "$(dirname "$0")/lib/harness.sh"
e2e_init "$@"

dir=$(e2e_small_world views)
crlf "$dir/galv.dat" <<'X'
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
# The data names both pictures in other letter case.
e2e_bmp "$dir/att/pirmais.bmp"
e2e_bmp "$dir/att/otrais.bmp"

e2e_run_headless "$dir"
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC"
galv="$dir/galv.dat" save="$dir/speele.sag"
expect_section "$galv" zurnals
expect_line "$galv" zurnals pirmais=saakums
expect_line "$galv" zurnals otrais=otrs
expect_section "$galv" pulkstenis1
expect_line "$galv" pulkstenis1 solis=zin-modinaataajs
expect_line "$galv" pulkstenis1 'skaits= 1'
expect_line "$save" Viskas skats=OTRS
expect_line "$save" Viskas 'bilde=ATT\otrais.BMP'
expect_no_text "$galv" peec= "a line after -beigt- ran"
e2e_show_if_failed "$dir" galv.dat speele.sag

e2e_done
