#!/usr/bin/env bash
# The character sheet and the bag's hand actions in a real window under Xvfb: "p" shows the
# sheet over the view, presses on point labels buy and refund points, the Next arrow commits
# and hides it and locks the points, "p" and Esc hide it, and the view takes clicks again. In
# the bag, Throw away empties a hand and the armour place takes the other hand's item. The save
# holds the hands after leaving the bag and the sheet's committed points after closing.
source "$(dirname "$0")/lib/harness.sh"
e2e_need_x "$0" "$@"
e2e_init "$@"
e2e_xshot

dir=$(e2e_small_world sheet)
crlf "$dir/galv.dat" <<'X'
[saakums]
bilde=saakums.bmp
lauk_sk=1
Xg 1=10500
Yg 1=7500
Xp 1=12015
Yp 1=8445
Palama 1=taka
Suga 1=paareja
paareja 1=otrs
paarejas_atsleega 1=nekas
[otrs]
bilde=otrs.bmp
lauk_sk=0
X
crlf "$dir/lietas.dat" <<'X'
[nekas]
bilde=\att\nekas.bmp
[nazis]
bilde=\att\nazis.bmp
[brunju_krekls]
bilde=\att\krekls.bmp
X
crlf "$dir/speele.sag" <<'X'
[Stringi]
rokapakreisi=nazis
rokapalabi=brunju_krekls
X
for p in saakums otrs att/nekas att/nazis att/krekls; do e2e_bmp "$dir/$p.bmp"; done
save="$dir/speele.sag"

# The sheet lies centred over the view: its top-left corner is at view twips (1627, 1020),
# window pixels (108, 81), where its background art shows.
sheet_at() { echo $(( 1627 + $1 )) $(( 1020 + $2 )); }
sheet_close() { local s; s=$(x_shot "$E2E_SRC/game/art/pt_fons.png" 108 81); echo "${s% *}"; }
sheet_is() { # shown|hidden [close]
    local c=${2:-$(sheet_close)}
    if [[ $1 == shown ]]; then awk -v c="$c" 'BEGIN { exit !(c >= 0.7) }'
    else awk -v c="$c" 'BEGIN { exit !(c < 0.3) }'; fi
}
expect_sheet() { # shown|hidden why
    local c
    e2e_until "the sheet $1 $2" sheet_is "$1"
    c=$(sheet_close)
    sheet_is "$1" "$c" && pass "the sheet is $1 $2 ($c)" \
        || fail "the sheet is not $1 $2: its art matches $c of pixels"
}
# A press on a sheet control, at the middle of its rectangle (sheet twips).
sheet_click() { # left top width height [button]
    local p; p=$(sheet_at $(( $1 + $3 / 2 )) $(( $2 + $4 / 2 )))
    x_click_view ${p% *} ${p#* } "${5:-1}"
}
next_arrow() { sheet_click 6975 2625 735 675; }

e2e_start_x "$dir"
x_click 400 300               # the view, where no field is: the world view takes the keys

echo "== p shows the sheet; presses on point labels"
x_key p
expect_sheet shown "after p"
# label: its rectangle on the sheet, the buttons pressed in turn (1 raises, 3 lowers).
cases=(
    "Veiklihba     1050 1500 540 315 | 1"
    "Iespaidihgums 1500  900 540 315 | 1 1 1"
    "Rokas         7050 1425 615 315 | 1"
    "Zaglis        1800 3750 540 315 | 1 1 3"
)
for c in "${cases[@]}"; do
    read -r _ l t w h _ buttons <<< "$c"
    for b in $buttons; do sheet_click "$l" "$t" "$w" "$h" "$b"; done
done
next_arrow                    # commits and hides
expect_sheet hidden "after the Next arrow"

echo "== the committed sheet is locked"
x_key p
expect_sheet shown "after p again"
sheet_click 1050 1500 540 315 # Veiklihba: no longer raised
next_arrow                    # commits again what the sheet shows
expect_sheet hidden "after the second commit"
for key in p Escape; do
    x_key p
    expect_sheet shown "after p"
    x_key "$key"
    expect_sheet hidden "after $key on the sheet"
done

echo "== the view takes clicks again"
x_click_view 11250 7970       # the passage to "otrs"
wait_for_line "$save" Viskas skats=otrs && pass "the passage is taken after the sheet" \
    || fail "the view's field did nothing after the sheet was hidden"

echo "== the bag's hand actions"
x_key s
x_click 670 404 1             # Izmest with the left button: the knife is gone
x_click 463 267 3             # the armour place with the right button: the shirt is worn
x_key space                   # leaves the bag and saves
wait_for_line "$save" Stringi bruna=brunju_krekls && pass "the shirt is worn" \
    || fail "the armour place did not take the right hand's shirt"
expect_line "$save" Stringi rokapakreisi=nekas
expect_line "$save" Stringi rokapalabi=nekas
expect_line "$save" Stringi brunu_indikahtors=0.23
expect_no_text "$save" nazis "a thrown item is gone for good"

echo "== after closing: the committed points"
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC on closing ($(tail -c 300 "$dir/.stderr"))"
# Strength keeps its design 5; three impressiveness points give the actor 5 at the first commit
# only; the second commit found the points locked.
for l in "v= 1" "i= 3" "rok= 1" "zag= 1" "s= 5" "akt= 5" "varnevarcapt=N"; do
    expect_line "$save" Cilvehks "$l"
done
expect_crlf "$save"
e2e_show_if_failed "$dir" speele.sag

e2e_done
