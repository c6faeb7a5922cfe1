#!/bin/bash
# Draws the bag screen's own pictures into game/art/: the bag background, the page arrows
# (plain and highlighted; Back uses the plain left arrow) and the body figure.
# The frames sit where game/possessions/soma.cpp places the drawers, hands and labels
# (bag background at 30,20 on the 801 x 563 view; coordinates below are relative to it).
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/game/art"
mkdir -p "$out"
C=${CONVERT:-convert}

# Bag: dark leather rim, canvas inside, stitching, pockets and panels.
args=(-size 741x523 xc:none
    -fill '#3d2412' -stroke '#1e1108' -strokewidth 3 -draw 'roundrectangle 1,1 739,521 38,38'
    -fill '#c9a66e' -stroke none -draw 'roundrectangle 18,18 722,504 26,26'
    -fill none -stroke '#e8d3a4' -strokewidth 2 -draw 'stroke-dasharray 7 5 roundrectangle 10,10 730,512 32,32'
    -fill '#b8925c' -stroke none -draw 'rectangle 30,160 710,164' -draw 'rectangle 30,392 710,395')
frame() {  # x0 y0 x1 y1: a recessed leather pocket with a light lip
    args+=(-fill '#5a3519' -stroke '#2e1a0b' -strokewidth 2
           -draw "roundrectangle $(($1-8)),$(($2-8)) $(($3+8)),$(($4+8)) 10,10"
           -fill '#7a5230' -stroke '#d8b77e' -strokewidth 1
           -draw "roundrectangle $(($1-3)),$(($2-3)) $(($3+3)),$(($4+3)) 6,6")
}
panel() {  # x0 y0 x1 y1: parchment panel
    args+=(-fill '#ecdcb0' -stroke '#7a5230' -strokewidth 2 -draw "roundrectangle $1,$2 $3,$4 8,8")
}
frame 145 32 255 142; frame 275 32 385 142; frame 405 32 515 142; frame 535 32 645 142
frame 45 176 173 304; frame 568 176 696 304; frame 385 186 481 282
args+=(-fill '#d8bf8e' -stroke '#8a6038' -strokewidth 1 -draw 'ellipse 305,252 62,96 0,360')
panel 356 290 510 334
panel 36 356 336 386; panel 466 356 696 386
panel 22 422 142 456; panel 156 400 626 504
args+=(-fill '#5a3519' -stroke '#2e1a0b' -strokewidth 2 -draw 'roundrectangle 640,424 716,486 10,10')
"$C" "${args[@]}" +dither -colors 48 -strip "PNG8:$out/soma_somis.png"

# Arrows, 56 x 48: a left-pointing arrow; the right one is its mirror image.
arrow() {  # fill stroke file
    "$C" -size 56x48 xc:none -fill "$1" -stroke "$2" -strokewidth 3 \
        -draw "polygon 4,24 26,4 26,15 51,15 51,33 26,33 26,44" -strip "$3"
}
arrow '#7a5230' '#2e1a0b' "$out/soma_bulta_k.png"
arrow '#f2c14e' '#7a3d0a' "$out/soma_bulta_k_pilna.png"
"$C" "$out/soma_bulta_k.png" -flop -strip "$out/soma_bulta_l.png"
"$C" "$out/soma_bulta_k_pilna.png" -flop -strip "$out/soma_bulta_l_pilna.png"

# Body figure, 169 x 315: head, trunk, arms and legs in leather tones.
"$C" -size 169x315 xc:none -fill '#6b4424' -stroke '#2e1a0b' -strokewidth 3 \
    -draw "circle 84,34 84,10" \
    -draw "roundrectangle 50,62 118,168 18,18" \
    -draw "polygon 50,70 24,150 30,160 40,156 58,96" \
    -draw "polygon 118,70 144,150 138,160 128,156 110,96" \
    -draw "polygon 54,160 48,300 72,302 84,190 96,302 120,300 114,160" \
    -fill none -stroke '#d8b77e' -strokewidth 1 -draw "line 84,72 84,160" \
    -strip "$out/soma_cilveks.png"

ls -l "$out"/soma_*.png
