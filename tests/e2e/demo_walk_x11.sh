#!/usr/bin/env bash
# The demo world played in a real window under Xvfb: the first view is on screen, the knife is
# taken from the sand, the pier's bell is rung, the path leads to the forest, the old man gives
# his key in a talk and then sells a nut at his market, the key goes from a bag drawer into the
# left hand, the locked door and the chest open with it, the nut goes into the chest for its
# bread, a named save is made from the save panel, and closing the window saves.
source "$(dirname "$0")/lib/harness.sh"
e2e_need_x "$0" "$@"
e2e_init "$@"
e2e_xshot

dir=$(e2e_demo_world walk)
save="$dir/Speeleetaajs.sag"
e2e_start_x "$dir"

echo "== the first view is on screen"
# The shore's picture in the view's rectangle (the view's top edge is 200 twips = 13 pixels
# down). The message panel covers a part of it, so most pixels, not all, must match. The window
# shows before the game has loaded its world, which takes longer on a busy machine: wait for it.
x_shot_until "$dir/Att/Krasts.jpg" 0 13 'close >= 0.85' "$E2E_TMP/first.bmp"
close=$E2E_CLOSE mean=$E2E_MEAN
echo "close=$close mean=$mean"
awk -v c="$close" 'BEGIN { exit !(c >= 0.85) }' && pass "the shore shows ($close of pixels)" \
    || fail "the first view does not show the shore: $close of pixels match, mean difference $mean"

echo "== the knife on the sand"
x_click_view 4900 6700
wait_for_line "$save" Viskas skats=krasts2 && pass "the view without the knife is entered" \
    || fail "the knife field did not lead to krasts2"

echo "== the pier and its bell"
x_click_view 800 4800
wait_for_line "$save" Viskas skats=mols && pass "the pier is entered" || fail "no pier"
for _ in 1 2 3; do x_click_view 6000 2900; done
# Sums are stored in blank number text; the first ring joins "" and "1".
expect_line "$save" Mainiigie "zvanits= 3"
x_click_view 1800 7700        # back: to the shore without the knife, as the knife's script set
wait_for_line "$save" Viskas skats=krasts2 && pass "back on the shore" || fail "the pier did not lead back to krasts2"

echo "== the path to the forest"
x_click_view 10500 6000
wait_for_line "$save" Viskas skats=mezs && pass "the forest is entered" || fail "no forest"
expect_line "$save" Mainiigie biju_mezhaa=1

echo "== the old man gives his key"
x_click_view 8600 6000        # the old man: "runa(Vecis)"
wait_for_line "$save" Mainiigie runaats_ar_veci=1 && pass "the talk's root script ran" || fail "no talk"
x_click 380 218               # reply 2: "Vai tev ir atsleega no taas maajas?"
wait_for_line "$save" Mainiigie atsleega_dota=1 && pass "node 2's script ran" || fail "no key given"
x_click 380 246               # reply 3: good-bye

echo "== the old man's wares"
x_click_view 8600 6000        # talk again, from the root
x_click 380 190               # reply 1: "Kas tu esi?"
x_click 380 218               # reply 2: "Pastaasti par alu."
x_click 380 218               # reply 2: "Vai tev ir kaut kas, ko paardot?" - the market, the talk ends
wait_for_line "$save" Mainiigie tirgojies_ar_veci=1 && pass "the trade node's script ran" \
    || fail "the trade reply did not reach its node"
expect_line "$dir/Buutnes.dat" Vecis "nauda= 50"
# The market lies where the view stands. The right button takes the nut from his slot 2 into
# the empty right hand, which asks to buy it: 4 silver, paid with Yes.
x_click_view 7650 2480 3
x_click_view 6900 5210        # Yes
wait_for_line "$save" vispar nauda=6 && pass "the nut is bought for 4" || fail "the purchase was not paid"
expect_line "$dir/Buutnes.dat" Vecis "nauda= 54"
x_click_view 440 410          # Back: the slots are saved
wait_for_line "$dir/Buutnes.dat" Vecis vieta2=nekas && pass "the market saved its slots" \
    || fail "the market's Back did not save the trader's slots"
expect_crlf "$dir/Buutnes.dat"

echo "== the key into the left hand"
x_key s                       # the bag: bread, knife, key in drawers 1 to 3
x_click 490 120 1             # drawer 3 with the left button
x_key space                   # leave the bag; it is saved
expect_line "$save" Mainiigie soma_padoms=1   # the bag's first comment script ran
wait_for_line "$save" Stringi rokapakreisi=atsleega && pass "the left hand holds the key" \
    || fail "the key did not reach the left hand"
expect_line "$save" Somas_saturs "kabata 1=maize"
expect_line "$save" Somas_saturs "kabata 2=nazis"
expect_line "$save" Somas_saturs "kabata 3=nekas"

echo "== the locked door opens with the key"
x_click_view 6225 4575 1
wait_for_line "$save" Viskas skats=maaja && pass "the hut is entered" || fail "the door did not open"

echo "== the chest opens with its key only"
x_click_view 2700 5775 3      # the right hand holds the nut: the chest stays locked
expect_line "$dir/Kastes.dat" lade kastes_atsleega=atsleega
x_click_view 2700 5775 1      # the key in the left hand
wait_for_line "$dir/Kastes.dat" lade kastes_atsleega=nekas && pass "the chest is unlocked for good" \
    || fail "the key did not open the chest"
# The chest's screen: the right button swaps the nut with the bread of slot 1; Back saves.
x_click_view 3590 2420 3
x_click_view 1085 1055        # Back
wait_for_line "$dir/Kastes.dat" lade veeta1=rieksts && pass "the nut lies in the chest" \
    || fail "the chest's Back did not save the swap"
expect_line "$dir/Kastes.dat" lade veeta8=nekas
expect_crlf "$dir/Kastes.dat"

echo "== a named save"
x_key Escape
x_click 612 533               # Yes: asks for a name
x_key BackSpace 12
x_type maajaa
x_click 661 557               # Save: the copy, then "end the game?"
x_click 725 533               # No: back to the game
e2e_until "the named save" test -f "$dir/maajaa.sag"
[[ -f "$dir/maajaa.sag" ]] && pass "maajaa.sag written" || fail "no named save maajaa.sag"
expect_line "$dir/maajaa.sag" Viskas skats=maaja
expect_line "$dir/maajaa.sag" Mainiigie atsleega_dota=1

echo "== closing the window"
e2e_close_x
[[ $E2E_RC == 0 ]] || fail "exit code $E2E_RC on closing ($(tail -c 300 "$dir/.stderr"))"
expect_line "$save" Viskas skats=maaja
expect_line "$save" Viskas bilde=Att\\Maaja.jpg
expect_line "$save" Stringi rokapakreisi=atsleega
expect_line "$save" Stringi rokapalabi=maize
expect_line "$save" Mainiigie redzeets_sapnis=1
expect_line "$save" vispar nauda=6     # the shore's gift on the first start, less the nut
expect_crlf "$save"

e2e_done
