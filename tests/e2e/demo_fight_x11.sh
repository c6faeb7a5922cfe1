#!/usr/bin/env bash
# The demo world's wolf fight in a real window under Xvfb: the knife goes into the left hand, the
# path leads through the forest into the cave, the wolf's field opens the fight over the view,
# clicks on the wolf run the attacks and show reaction pictures, the bag opens on the player's
# turn and a drawer swap hands the turn back to the fight, and the flight ends it: the view takes
# clicks again and the creatures file keeps the wolf's values.
source "$(dirname "$0")/lib/harness.sh"
e2e_need_x "$0" "$@"
e2e_init "$@"
e2e_xshot

dir=$(e2e_demo_world fight)
save="$dir/Speeleetaajs.sag"
creatures="$dir/Buutnes.dat"
# Health without the blank of the game's own number text: no attack changes it, so no write-back
# may touch it.
ini_put "$creatures" vilks dziiviibas 40
e2e_start_x "$dir"

# Window pixels: the view, and the fight over it, stand 13 pixels below the window's top. The
# fight's picture fills its top 438 rows; its labels sit on the strip below.
black="$E2E_TMP/black.bmp"
e2e_solid_bmp "$black" 80 18 0 0 0
# The blank right part of the "Atveert somu" label, which the cave shows as its dark ground.
strip_mean() { local s; s=$(x_shot "$black" 160 523); echo "${s#* }"; }
fight_shown() { awk -v m="$(strip_mean)" 'BEGIN { exit !(m < 3) }'; }

# The wolf's reaction picture that the window shows best (least mean difference), among those of
# every item: "close mean file". The items' pictures differ only in the blow's marks. One look
# at the window for all of them.
reaction() {
    local out c m f
    out=$("$E2E_XSHOT" --best "$E2E_WID" 0 13 "$dir"/Kars/Vilks/*/[TN]/[123].gif) || { echo "0 999 none"; return; }
    read -r c m f <<< "$out"
    echo "${c#close=} ${m#mean=} ${f#"$dir/"}"
}
# The window is read again until it shows one of the item's pictures (the last attack's frame
# may still be on its way).
reaction_shown() { # item why
    local r c
    e2e_until "a reaction picture for $1" reaction_is "$1"
    r=$E2E_REACTION; c=${r%% *}
    if [[ $r == *"/Vilks/$1/"* ]] && awk -v c="$c" 'BEGIN { exit !(c >= 0.99) }'; then
        pass "the reaction picture ${r##* } shows $2"
    else
        fail "no reaction picture for $1 shows $2: the best match is ${r##* }, $c of pixels"
    fi
}
reaction_is() { # item
    local c
    E2E_REACTION=$(reaction); c=${E2E_REACTION%% *}
    [[ $E2E_REACTION == *"/Vilks/$1/"* ]] && awk -v c="$c" 'BEGIN { exit !(c >= 0.99) }'
}
# A click on the wolf's picture: button 1 strikes with the left hand's item, 3 with the right's.
wolf() { x_click_view 6000 3000 "${1:-1}"; }
# The opponent's timer attacks 1000 ms after the attack that switched it on. Its reaction picture
# may be the one already shown, so the wait is for the game's clock and the game going quiet.
timer_turn() { x_timer 1000 "the wolf's timed attack"; }

echo "== the knife into the left hand"
x_click_view 4900 6700
wait_for_line "$save" Viskas skats=krasts2 || fail "the knife field did not lead to krasts2"
x_key s
x_click 360 120 1             # drawer 2: the knife
x_key space
wait_for_line "$save" Stringi rokapakreisi=nazis && pass "the left hand holds the knife" \
    || fail "the knife did not reach the left hand"

echo "== through the forest into the cave"
x_click_view 10500 6000
wait_for_line "$save" Viskas skats=mezs || fail "no forest"
x_click_view 11300 7300       # the cave's mouth
wait_for_line "$save" Viskas skats=ala && pass "the cave is entered" || fail "no cave"
if fight_shown; then fail "a fight strip shows before the fight"; else pass "no fight strip in the view ($(strip_mean))"; fi

echo "== the wolf's field opens the fight"
x_click_view 7500 4500        # "kars(vilks)"
e2e_until "the fight's label strip" fight_shown
fight_shown && pass "the fight's label strip shows" || fail "no fight strip over the view (mean $(strip_mean))"
read -r close _ < <(x_shot "$dir/Att/Ala.jpg" 0 13)
awk -v c="$close" 'BEGIN { exit !(c >= 0.9) }' && pass "the fight lies over the cave's picture ($close)" \
    || fail "the fight's picture is not the cave's: $close of pixels match"

echo "== the opponent's turn: no flight, no bag"
x_click_view 10000 7780       # Beegt
x_click_view 2000 7780        # Atveert somu
fight_shown && pass "the fight stays on the opponent's turn" || fail "the fight went away on the opponent's turn"
read -r close _ < <(x_shot "$E2E_SRC/game/art/soma_somis.png" 30 33)
awk -v c="$close" 'BEGIN { exit !(c < 0.5) }' && pass "the bag stays shut on the opponent's turn" \
    || fail "the bag opened on the opponent's turn ($close)"

echo "== the opponent's five turns"
# A script's fight starts with the opponent's turn and no timer: a click, then the timer's turn,
# a click, the timer's, a click. The wolf is quicker, so it keeps the turn five times.
wolf 3; reaction_shown nekas "after the first attack, with the right hand (empty)"
timer_turn; wolf; timer_turn; wolf

echo "== the player's attack"
wolf                          # the player's turn: the knife strikes; the wolf has the next turns
reaction_shown nazis "after the player's attack with the left hand's knife"
timer_turn; wolf; timer_turn; wolf; timer_turn

echo "== the bag in the fight"
x_click_view 2000 7780        # Atveert somu, on the player's turn
x_shot_until "$E2E_SRC/game/art/soma_somis.png" 30 33 'close >= 0.6'
read -r close _ < <(x_shot "$E2E_SRC/game/art/soma_somis.png" 30 33)
awk -v c="$close" 'BEGIN { exit !(c >= 0.6) }' && pass "the bag opens over the fight ($close)" \
    || fail "the bag did not open on the player's turn ($close)"
x_click 230 120 3             # drawer 1 (the bread) into the right hand: the turn goes back
e2e_until "the fight back over the bag" fight_shown
fight_shown && pass "the bag gives way to the fight" || fail "the fight is not back after the drawer swap"
reaction_shown nazis "after the bag"
timer_turn; wolf; timer_turn; wolf; timer_turn

echo "== the flight"
x_click_view 10000 7780       # Beegt, on the player's turn
e2e_until "the fight to go" eval '! fight_shown'
if fight_shown; then fail "the fight still shows after the flight"; else pass "the fight is gone"; fi
x_click_view 1200 7700        # the cave's exit
wait_for_line "$save" Viskas skats=mezs && pass "the view takes field clicks again" \
    || fail "the exit field did nothing after the flight"

echo "== the wolf's record"
expect_line "$creatures" vilks "dziiviibas=40"
expect_no_key "$creatures" vilks vieta
for k in "vieta 1" "vieta 8" vieta1 vieta2; do expect_line "$creatures" vilks "$k=nekas"; done
expect_crlf "$creatures"

echo "== closing the window"
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC on closing ($(tail -c 300 "$dir/.stderr"))"
expect_line "$save" Stringi rokapakreisi=nazis
expect_line "$save" Stringi rokapalabi=maize
expect_line "$save" Somas_saturs "kabata 1=nekas"
e2e_show_if_failed "$dir" Speeleetaajs.sag Buutnes.dat

e2e_done
