#!/usr/bin/env bash
# The game in a real window under Xvfb: a click on a field, then Esc, Yes, a typed name, Save,
# No, and closing the window. Checks the field's script, the named save and the closing saves.
source "$(dirname "$0")/lib/harness.sh"
e2e_need_x "$0" "$@"
e2e_init "$@"

dir=$(e2e_small_world panel)
crlf "$dir/galv.dat" <<'X'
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
crlf "$dir/speele.sag" <<'X'
[Stringi]
rokapakreisi=nazis
rokapalabi=nekas
X
e2e_bmp "$dir/saakums.bmp"
printf '#!/bin/sh\necho ran >> bat.txt\n' > "$dir/stopsnd.bat"
chmod +x "$dir/stopsnd.bat"
save="$dir/speele.sag" named="$dir/manaspele.sag"

e2e_start_x "$dir"
x_click_view 1000 4000        # the field "akmens"
x_key Escape                  # the panel: save the game?
x_click 612 533               # Yes: asks for a name
x_key BackSpace 12
x_type manaspele
x_click 661 557               # Save: the named save, then: end the game?
x_click 725 533               # No: back to the game
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "the game ended with status $E2E_RC on closing"

expect_line "$dir/galv.dat" zurnals klikskis=jaa
[[ -f "$named" ]] || fail "no manaspele.sag"
expect_line "$named" ielaade index=pasaule.tvk
expect_line "$named" Viskas skats=saakums
expect_line "$named" Viskas bilde=saakums.bmp
expect_line "$save" Stringi rokapakreisi=nazis
expect_line "$save" Stringi rokapalabi=nekas
expect_line "$save" Viskas skats=saakums
# The world view's closing and the background's each run the batch file once; the game does
# not wait for it, so wait until the runs it started (in its folder) have ended before counting.
bat_runs() { grep -c '^ran$' "$dir/bat.txt" 2>/dev/null; }
e2e_until "two runs of stopsnd.bat" eval '(( $(bat_runs) >= 2 ))'
wait_for_no_process_in "$dir"
runs=$(bat_runs)
[[ "${runs:-0}" == 2 ]] && pass "stopsnd.bat ran twice" || fail "stopsnd.bat ran ${runs:-0} times"
e2e_show_if_failed "$dir" speele.sag galv.dat

e2e_done
