#!/usr/bin/env bash
# Texts in a real window under Xvfb: a partner's line of 254 characters shows whole in the
# message panel, a long reply wraps in its bar, a long help text of the character sheet scrolls
# to its end, and a Latvian name typed through the X keyboard is kept across a restart.
# Each step waits for what it needs to see on the screen (polled, with a generous limit).
source "$(dirname "$0")/lib/harness.sh"
e2e_need_x "$0" "$@"
e2e_init "$@"
e2e_xshot
e2e_xrows
XROWS=$E2E_XROWS

dir=$(e2e_small_world texts)
crlf "$dir/galv.dat" <<'X'
[saakums]
bilde=saakums.bmp
lauk_sk=0
X
# 254 characters with no letter pairs, so the panel shows exactly as many.
line="Sveiks, celotaj! Tu esi nonacis meza mala, kur vecs zvejnieks laboja savu laivu. Vins saka, ka aiz kalniem ir ciems, kur dzivo gudra sieva, un ka tur var dabut maizi, ja tu palidzesi vinai savakt malku pirms vakara. Ej pa taku uz ziemelu pusi un neapstajies!"
line=${line:0:254}
(( ${#line} == 254 )) || { fail "the test line is ${#line} characters"; e2e_done; }
reply="Labi, es iesu pa taku uz ziemelu pusi un pajautasu gudrai sievai par maizi."
crlf "$dir/runa.dat" <<X
[Vilp]
saka=$line
teica=$reply
teicb=Ne tagad.
teicc=Ardievu!
X
e2e_bmp "$dir/saakums.bmp"
save="$dir/speele.sag"

# --- reading the screen ---------------------------------------------------------------------

# Runs of rows with dark pixels (lines of text) in a window area: "count first last height..."
# with the first and last rows of the last run.
bands() { # left top width height
    "$XROWS" "$E2E_WID" "$@" | awk '
        { ink = $1 > 0 }
        ink && !prev { n++; start = NR - 1 }
        ink { last = NR - 1; h[n] = last - start + 1 }
        { prev = ink }
        END { printf "%d %d", n, last; for (i = 1; i <= n; ++i) printf " %d", h[i]; print "" }'
}
# The rows of an area as one text, to tell one state of it from another.
profile() { "$XROWS" "$E2E_WID" "$@" | tr '\n' ' '; }
# Polls a command until it succeeds, up to the harness's generous limit.
wait_until() { e2e_until "$*" "$@"; }

# A point of the world view (twips) as window pixels.
vx() { echo $(( ($1 + 7) / 15 )); }
vy() { echo $(( ($1 + 200 + 7) / 15 )); }
move_view() { xdotool mousemove --window "$E2E_WID" "$(vx "$1")" "$(vy "$2")"; }

# The message text (view twips 3060, 825, 5280 wide) down to the first reply bar (2460).
msg_area() { echo "$(vx 3060) $(vy 825) 352 $(( $(vy 2460) - $(vy 825) ))"; }
# The reply bars' text, from the first bar's top.
reply_area() { echo "$(vx 3060) $(vy 2460) 352 140"; }

# --- the conversation: message and replies --------------------------------------------------

e2e_start_x "$dir"
xdotool key F1
six_lines() { local b; b=$(bands $(msg_area)); (( ${b%% *} >= 6 )); }
if wait_until six_lines; then
    read -r n last heights <<< "$(bands $(msg_area))"
    pass "the 254-character line shows as $n lines ($heights rows high)"
    # The last line is whole: as high as the first, with the panel's own colour below it.
    read -r first_h _ <<< "$heights"
    last_h=${heights##* }
    (( last_h + 2 >= first_h )) && pass "its last line is not cut" || fail "its last line is $last_h rows, the first $first_h"
    below=$("$XROWS" "$E2E_WID" "$(vx 3015)" $(( $(vy 825) + last + 1 )) 1 2 | awk '{print $2}' | sort -u)
    [[ $below == f4f6fa ]] && pass "the panel goes on below the text" || fail "below the text: $below, not the panel"
else
    fail "the panel shows $(bands $(msg_area)) (lines, last row, heights): the line is cut"
fi
four_lines() { local b; b=$(bands $(reply_area)); (( ${b%% *} == 4 )); }
wait_until four_lines && pass "the long reply wraps into two lines, the others below it" \
    || fail "the replies show as $(bands $(reply_area)) (wanted 4 lines: 2 + 1 + 1)"

# --- the character sheet: a help text scrolled to its end -----------------------------------

# The sheet lies centred over the view: its top-left corner at view twips (1627, 1020).
sheet_shown() {
    local s; s=$(x_shot "$E2E_SRC/game/art/pt_fons.png" 108 81)
    awk -v c="${s% *}" 'BEGIN { exit !(c >= 0.7) }'
}
xdotool key p
wait_until sheet_shown && pass "p shows the sheet" || fail "the sheet did not show"
# The message box (sheet twips 6030, 4065, 1890 x 1515) inside its edge.
info_area() { echo $(( 108 + 402 + 3 )) $(( 81 + 271 + 3 )) 119 95; }
greeting=$(profile $(info_area))
changed_from() { [[ "$(profile $(info_area))" != "$1" ]]; }
move_view $(( 1627 + 2550 + 270 )) $(( 1020 + 4200 + 150 ))   # over the traveller's skill
wait_until changed_from "$greeting" && pass "the help text is in the box" || fail "hovering put no text in the box"
top=$(profile $(info_area))
# The bar at the box's right edge shows that there is more.
bar=$("$XROWS" "$E2E_WID" $(( 108 + 402 + 126 - 7 )) $(( 81 + 271 + 3 )) 1 95 | awk '$2 != "ffffff"' | wc -l)
(( bar > 80 )) && pass "the box shows its scroll bar" || fail "no scroll bar at the box's edge ($bar rows)"
xdotool key End
wait_until changed_from "$top" && pass "End scrolls the text" || fail "End did not move the text"
end=$(profile $(info_area))
xdotool key Home
wait_until changed_from "$end" && [[ "$(profile $(info_area))" == "$top" ]] \
    && pass "Home shows the top again" || fail "Home did not bring back the top"
pages=0 now="$top"
while (( pages < 10 )) && [[ "$now" != "$end" ]]; do
    xdotool key Next
    wait_until changed_from "$now" || break
    now=$(profile $(info_area)); pages=$((pages + 1))
done
[[ "$now" == "$end" ]] && (( pages >= 2 )) && pass "Page Down reaches the end in $pages pages" \
    || fail "Page Down: $pages pages, the end $( [[ "$now" == "$end" ]] && echo reached || echo not reached)"

# --- the name, typed with Latvian letters ---------------------------------------------------

name="Jānis Bērziņš āēīūčģķļņšž ĀĒĪŪČĢĶĻŅŠŽ"
box_x=$(vx $(( 1627 + 2325 + 300 ))) box_y=$(vy $(( 1020 + 150 + 170 )))
box_white() { [[ "$("$XROWS" "$E2E_WID" "$box_x" "$box_y" 1 1 | awk '{print $2}')" == ffffff ]]; }
xdotool mousemove --window "$E2E_WID" "$box_x" "$box_y" click 1
x_type_letters "$name"
xdotool click --repeat 2 --delay 120 1   # confirms the name: the box goes
wait_until eval '! box_white' && pass "the double-click confirms the name" || fail "the name box is still open"
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC on closing ($(tail -c 300 "$dir/.stderr"))"
expect_line "$save" Cilvehks "PVahrds=$name"
expect_line "$save" Cilvehks "lblVahrds=$name"

echo "== a new run reads the name back and keeps it"
e2e_start_x "$dir"
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC on the second closing"
expect_line "$save" Cilvehks "PVahrds=$name"
expect_line "$save" Cilvehks "lblVahrds=$name"
e2e_show_if_failed "$dir" speele.sag

e2e_done
