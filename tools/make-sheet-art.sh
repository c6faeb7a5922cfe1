#!/bin/bash
# Draws the character sheet's background into game/art/pt_fons.png (620 x 432): a wood texture,
# white circles under the values and dark green callouts naming them. The circles and callouts
# sit where game/possessions/PT_lapa.cpp places the labels (twips / 15 = pixels here).
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/game/art"
mkdir -p "$out"
C=${CONVERT:-convert}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Wood: random grain stretched along the boards, mapped onto browns, with board seams.
"$C" -seed 11 -size 24x432 xc: +noise Random -colorspace Gray -resize '620x432!' -blur 0x0.8 \
    -auto-level \( -size 1x256 gradient:'#7a4620-#c8955a' \) -clut \
    -fill '#3a1f0a' -draw 'rectangle 0,106 619,108' -draw 'rectangle 0,226 619,228' \
    -draw 'rectangle 0,374 619,376' \
    "$tmp/wood.png"

green='#0b4d16'
font=${SHEET_FONT:-DejaVu-Sans-Bold}
args=("$tmp/wood.png" -stroke '#3a2410' -strokewidth 2 -fill white)
circle() {  # cx cy r
    args+=(-draw "circle $1,$2 $(($1 + $3)),$2")
}
circle 103 96 62     # the five attributes
circle 173 170 20    # recovery
circle 248 170 20    # health
circle 318 170 20    # fatigue
circle 388 170 20    # hunger
circle 465 322 90    # messages, experience and training

args+=(-stroke "$green" -strokewidth 1)
leader() {  # x0 y0 x1 y1
    args+=(-draw "line $1,$2 $3,$4")
}
leader 40 30 68 78      # strength
leader 168 46 134 68    # impressiveness
leader 170 84 140 95    # skilfulness
leader 170 120 140 120  # senses
leader 34 170 76 119    # agility

args+=(-stroke none -fill "$green" -font "$font" -pointsize 12 -gravity NorthWest)
callout() {  # x y text (top left)
    args+=(-annotate "+$1+$2" "$3")
}
callout 6 14 "Spehks"
callout 172 38 "Iespaidihgums"
callout 172 76 "Prasmihgums"
callout 172 112 "Manjas"
callout 6 168 "Veiklihba"
callout 118 193 "Atveseljoshanahs"
callout 218 134 "Veselums"
callout 288 193 "Nogurums"
callout 356 134 "Izsalkums"
# Skills: the left column's names end before its values, the right column's start after them.
row=252
for name in Zaglis Aktieris Sportists Pavahrs; do
    args+=(-gravity NorthEast -annotate "+$((620 - 114))+$row" "$name")
    row=$((row + 30))
done
row=252
for name in Meistars Celjotahjs Juhrnieks Ahrsts; do
    args+=(-gravity NorthWest -annotate "+212+$row" "$name")
    row=$((row + 30))
done

"$C" "${args[@]}" +dither -colors 96 -strip "PNG8:$out/pt_fons.png"
ls -l "$out/pt_fons.png"
