#!/bin/bash
# Draws the container screen's own pictures into game/art/: the open chest (615 x 431) with
# eight recesses under the slots, the back arrow (49 x 45) and the slot pointer (32 x 32).
# The recesses sit where game/possessions/Kaste.cpp places the slots (chest at 120,80 on the
# 801 x 563 view; coordinates below are relative to the chest picture).
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/game/art"
mkdir -p "$out"
C=${CONVERT:-convert}

# Chest: dark rim, plank floor, iron corners.
args=(-size 615x431 xc:none
    -fill '#2b1809' -stroke '#140a03' -strokewidth 3 -draw 'roundrectangle 1,1 613,429 18,18'
    -fill '#8a5a2b' -stroke none -draw 'rectangle 22,22 592,408')
for y in 22 86 150 214 278 342; do  # planks with dark seams and a light upper edge
    args+=(-fill '#6e4520' -draw "rectangle 22,$((y + 60)) 592,$((y + 63))"
           -fill '#a06c38' -draw "rectangle 22,$y 592,$((y + 2))")
done
args+=(-fill none -stroke '#4a2c12' -strokewidth 1
       -draw 'line 160,22 160,86' -draw 'line 420,86 420,150' -draw 'line 250,150 250,214'
       -draw 'line 520,214 520,278' -draw 'line 120,278 120,342' -draw 'line 380,342 380,408')
for c in '4,4 52,52' '561,4 609,52' '4,377 52,425' '561,377 609,425'; do
    args+=(-fill '#5c5c5c' -stroke '#2a2a2a' -strokewidth 2 -draw "rectangle $c")
done
args+=(-fill '#9a9a9a' -stroke none
       -draw 'circle 16,16 19,16' -draw 'circle 597,16 600,16'
       -draw 'circle 16,413 19,413' -draw 'circle 597,413 600,413')
recess() {  # x y: a 101 x 91 hollow with a shadowed upper edge and a light lower lip
    local x=$1 y=$2
    args+=(-fill '#3a2210' -stroke '#1c0f05' -strokewidth 2
           -draw "roundrectangle $((x - 6)),$((y - 6)) $((x + 106)),$((y + 96)) 12,12"
           -fill '#24140a' -stroke '#c89858' -strokewidth 1
           -draw "roundrectangle $((x - 1)),$((y - 1)) $((x + 101)),$((y + 91)) 8,8")
}
recess 69 36; recess 196 51; recess 321 61; recess 461 26
recess 66 206; recess 181 171; recess 326 196; recess 464 184
pad() {  # x y: where a hand's item lies, 96 x 86
    args+=(-fill '#5a3519' -stroke '#d8b77e' -strokewidth 1
           -draw "roundrectangle $((x - 4)),$((y - 4)) $((x + 100)),$((y + 90)) 10,10")
}
x=46 y=306 pad; x=488 y=304 pad
"$C" "${args[@]}" +dither -colors 48 -strip "PNG8:$out/kaste_kaste.png"

# Back arrow, 49 x 45: the bag's left arrow in the same colours, a little smaller.
"$C" -size 49x45 xc:none -fill '#7a5230' -stroke '#2e1a0b' -strokewidth 3 \
    -draw "polygon 3,22 23,3 23,14 45,14 45,31 23,31 23,41" -strip "$out/kaste_bulta.png"

# Slot pointer, 32 x 32: an open hand outline, pointing spot at the top left.
"$C" -size 32x32 xc:none -fill '#f2d6a8' -stroke '#3a2210' -strokewidth 2 \
    -draw "polygon 2,2 14,6 12,9 22,14 26,12 29,16 27,22 22,29 13,29 8,24 5,14 9,10" \
    -fill none -stroke '#7a5230' -strokewidth 1 -draw "line 12,16 20,20" -draw "line 10,20 18,25" \
    -strip "PNG32:$out/kaste_kursors.png"

ls -l "$out"/kaste_*.png
