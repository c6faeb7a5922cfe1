#!/bin/bash
# Draws the market's own pictures into game/art/: the trader's stall (615 x 431) with eight
# cloths under the slots, a board for the trader's line, a money box, the Sell plaque and the
# counter for the hands; the Yes tick (40 x 35) and the No cross (40 x 33).
# Everything sits where game/possessions/Tirgus.cpp places the controls (stall picture at
# 4,-2 on the view; coordinates below are relative to the stall picture).
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/game/art"
mkdir -p "$out"
C=${CONVERT:-convert}

# Stall: plank back wall, striped awning, two posts, a counter along the bottom.
args=(-size 615x431 xc:none
    -fill '#2b1809' -stroke '#140a03' -strokewidth 3 -draw 'roundrectangle 1,1 613,429 14,14'
    -fill '#7a5230' -stroke none -draw 'rectangle 16,20 598,312')
for x in 16 88 160 232 304 376 448 520; do  # vertical planks with dark seams
    args+=(-fill '#6a4424' -draw "rectangle $((x + 68)),20 $((x + 71)),312"
           -fill '#8c6038' -draw "rectangle $x,20 $((x + 2)),312")
done
for i in 0 1 2 3 4 5 6 7 8 9 10 11; do  # awning: red and cream stripes with a scalloped hem
    x=$((i * 52))
    colour='#b02a1e'; [ $((i % 2)) -eq 1 ] && colour='#efe2c0'
    args+=(-fill "$colour" -stroke '#5a140c' -strokewidth 1
           -draw "rectangle $x,0 $((x + 52)),18" -draw "ellipse $((x + 26)),18 26,8 0,180")
done
args+=(-fill '#4a2c12' -stroke '#1c0f05' -strokewidth 2
       -draw 'rectangle 2,20 16,429' -draw 'rectangle 598,20 612,429')
# Counter: dark planks under the hands, the money and the Sell plaque.
args+=(-fill '#4a2c12' -stroke '#1c0f05' -strokewidth 2 -draw 'rectangle 16,312 598,428'
       -fill '#6e4520' -stroke none -draw 'rectangle 16,312 598,318'
       -fill '#3a2210' -draw 'rectangle 16,372 598,374')

cloth() {  # x y colour: a cloth under a 101 x 91 slot, with a fringe below
    local x=$1 y=$2
    args+=(-fill '#1c0f05' -stroke none
           -draw "roundrectangle $((x - 3)),$((y + 1)) $((x + 107)),$((y + 99)) 8,8"
           -fill "$3" -stroke '#efe2c0' -strokewidth 1
           -draw "roundrectangle $((x - 5)),$((y - 5)) $((x + 105)),$((y + 95)) 8,8"
           -fill none -stroke '#efe2c0' -strokewidth 1
           -draw "stroke-dasharray 3 3 line $((x - 2)),$((y + 97)) $((x + 102)),$((y + 97))")
}
cloth 61 77 '#2f4f6f'; cloth 456 122 '#6f2f3f'; cloth 286 122 '#3f5f2f'; cloth 456 232 '#2f4f6f'
cloth 56 182 '#6f2f3f'; cloth 171 167 '#5f4f1f'; cloth 216 267 '#3f5f2f'; cloth 341 217 '#5f4f1f'

# The board for the trader's line, hung under the awning on two cords.
args+=(-fill none -stroke '#1c0f05' -strokewidth 2 -draw 'line 200,14 200,28' -draw 'line 550,14 550,28'
       -fill '#ecdcb0' -stroke '#5a3519' -strokewidth 3 -draw 'roundrectangle 160,26 590,118 8,8'
       -fill none -stroke '#c8b080' -strokewidth 1 -draw 'roundrectangle 166,31 584,113 5,5')
# The trader's money box and the player's purse strip.
args+=(-fill '#d8bf8e' -stroke '#5a3519' -strokewidth 2 -draw 'roundrectangle 164,133 286,157 5,5'
       -fill '#f2c14e' -stroke '#7a3d0a' -strokewidth 1 -draw 'circle 276,145 281,145'
       -fill '#2e1a0b' -stroke '#8a6038' -strokewidth 1 -draw 'roundrectangle 240,358 380,382 6,6')
# The Sell plaque.
args+=(-fill '#5a140c' -stroke '#f2c14e' -strokewidth 2 -draw 'roundrectangle 320,318 452,346 6,6')
# Hand pads on the counter.
for x in 22 477; do
    args+=(-fill '#5a3519' -stroke '#d8b77e' -strokewidth 1 -draw "roundrectangle $x,328 $((x + 104)),422 10,10")
done
"$C" "${args[@]}" +dither -colors 64 -strip "PNG8:$out/tirgus_fons.png"

# Yes: a green tick on a light disc; No: a red cross on a light disc.
"$C" -size 40x35 xc:none -fill '#efe2c0' -stroke '#2e1a0b' -strokewidth 2 -draw 'ellipse 20,17 18,16 0,360' \
    -fill none -stroke '#1f7a1f' -strokewidth 5 -draw 'stroke-linecap round stroke-linejoin round polyline 9,18 17,26 31,8' -strip "PNG32:$out/tirgus_jah.png"
"$C" -size 40x33 xc:none -fill '#efe2c0' -stroke '#2e1a0b' -strokewidth 2 -draw 'ellipse 20,16 18,15 0,360' \
    -fill none -stroke '#b02a1e' -strokewidth 5 -draw 'stroke-linecap round line 11,8 29,25' -draw 'stroke-linecap round line 29,8 11,25' \
    -strip "PNG32:$out/tirgus_neh.png"

ls -l "$out"/tirgus_*.png
