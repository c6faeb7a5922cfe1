#!/usr/bin/env bash
# Draws the demo world's pictures and makes its sounds (development tool; the results are
# committed under data/demo). Needs ImageMagick, sox and espeak-ng.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/demo"
mkdir -p "$out/Att/Lietas" "$out/Skana"
IM=/usr/bin/convert
W=801; H=563

# A sky-to-ground backdrop with a horizon line.
sky() { # file skytop skybottom groundtop groundbottom horizon
  $IM -size ${W}x$6 gradient:"$2"-"$3" \( -size ${W}x$((H-$6)) gradient:"$4"-"$5" \) -append "$1"
}

tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT

# Shore: sea, sand, a palm, a path into the forest on the right.
sky "$tmp/krasts.png" '#6fb7e8' '#cfe9f7' '#e9d39a' '#c9a86a' 300
$IM "$tmp/krasts.png" \
  -fill '#2f78b5' -draw "rectangle 0,250 801,330" \
  -fill '#3f8fcf' -draw "rectangle 0,250 801,262" \
  -fill '#ffffff' -draw "ellipse 120,300 60,4 0,360" -draw "ellipse 420,318 80,5 0,360" \
  -fill '#fff6c0' -draw "circle 640,80 640,120" \
  -fill '#7a5230' -draw "polygon 170,520 190,520 215,250 200,248" \
  -fill '#2f8a3a' -draw "ellipse 205,245 90,22 200,340" -draw "ellipse 215,250 80,20 -20,120" \
  -draw "ellipse 200,240 60,18 250,400" \
  -fill '#3c6b2a' -draw "polygon 690,563 801,563 801,240 740,260 700,330" \
  -fill '#d8bf85' -draw "polygon 610,563 700,563 760,300 735,300" \
  -fill '#1d4a1a' -draw "polygon 745,250 801,180 801,300" \
  -fill '#7a5a36' -draw "polygon 0,372 46,372 104,266 88,266" \
  -fill '#5a3a1e' -draw "rectangle 84,262 90,282" -draw "rectangle 40,350 46,380" \
  "$tmp/krasts-base.png"
$IM "$tmp/krasts-base.png" -quality 85 "$out/Att/Krasts2.jpg"
$IM "$tmp/krasts-base.png" \
  -fill '#9aa4ad' -draw "polygon 305,448 365,440 367,446 307,454" \
  -fill '#5a3a1e' -draw "polygon 285,451 307,448 308,456 286,458" \
  -quality 85 "$out/Att/Krasts.jpg"

# Forest: trunks, a hut door far away, the old fisherman.
sky "$tmp/mezs.png" '#1e3d22' '#4f7f4a' '#3b5a2a' '#22361a' 330
args=()
for x in 40 150 260 520 630 740; do
  args+=(-fill '#4a3220' -draw "rectangle $x,60 $((x+34)),563")
  args+=(-fill '#23512a' -draw "circle $((x+17)),70 $((x+17)),150")
done
$IM "$tmp/mezs.png" "${args[@]}" \
  -fill '#6b4a2a' -draw "rectangle 360,220 470,340" -fill '#8b2f1f' -draw "polygon 345,222 415,170 485,222" \
  -fill '#3a2412' -draw "rectangle 400,270 430,340" \
  -fill '#c8a070' -draw "circle 575,330 575,352" \
  -fill '#5a5a78' -draw "polygon 545,360 605,360 615,500 535,500" \
  -fill '#eeeeee' -draw "polygon 560,345 590,345 585,385 565,385" \
  -fill '#d8bf85' -draw "polygon 0,563 120,563 60,420 0,430" \
  -fill '#141410' -draw "ellipse 765,500 55,80 180,360" \
  -quality 85 "$out/Att/Mezs.jpg"

# The pier: planks out into the sea, a bell on a post at the far end.
sky "$tmp/mols.png" '#8fc8ef' '#d8eef9' '#3f8fcf' '#1f5a94' 230
$IM "$tmp/mols.png" \
  -fill '#ffffff' -draw "ellipse 180,300 70,4 0,360" -draw "ellipse 640,340 90,5 0,360" \
  -fill '#6a8a5a' -draw "ellipse 690,228 70,10 180,360" \
  -fill '#e9d39a' -draw "polygon 0,563 250,563 180,480 0,470" \
  -fill '#8a6a40' -draw "polygon 300,563 500,563 430,250 370,250" \
  -stroke '#5e4426' -strokewidth 2 -draw "line 330,520 470,520" -draw "line 345,450 455,450" \
  -draw "line 358,390 442,390" -draw "line 368,335 432,335" -draw "line 375,290 425,290" -stroke none \
  -fill '#5a3a1e' -draw "rectangle 396,140 404,250" -draw "rectangle 378,140 422,146" \
  -fill '#d8a830' -draw "polygon 388,150 412,150 418,184 382,184" -draw "circle 400,152 400,146" \
  -fill '#7a5a10' -draw "circle 400,188 400,192" \
  -quality 85 "$out/Att/Mols.jpg"

# Hut inside: planks, a chest, a cupboard, a window.
$IM -size ${W}x${H} gradient:'#8a6238'-'#4e3418' \
  -fill '#6e4b28' -draw "rectangle 0,420 801,563" \
  -fill '#a9d6ef' -draw "rectangle 330,90 470,200" -fill '#4e3418' -draw "rectangle 396,90 404,200" \
  -fill '#7a4a20' -draw "rectangle 90,330 270,440" -fill '#5a3210' -draw "rectangle 90,330 270,350" \
  -fill '#c9a040' -draw "rectangle 172,360 188,380" \
  -fill '#5e3a1a' -draw "rectangle 560,150 720,440" -fill '#3e2410' -draw "line 640,150 640,440" \
  -fill '#c9a040' -draw "circle 630,300 630,306" -draw "circle 650,300 650,306" \
  -fill '#2a1a0c' -draw "rectangle 0,180 60,440" \
  -quality 85 "$out/Att/Maaja.jpg"

# Cave: darkness, a glowing pair of eyes.
$IM -size ${W}x${H} radial-gradient:'#5a5048'-'#0c0a08' \
  -fill '#1a1612' -draw "ellipse 400,600 500,200 180,360" \
  -fill '#f0e040' -draw "ellipse 470,300 12,6 0,360" -draw "ellipse 530,300 12,6 0,360" \
  -fill '#000000' -draw "ellipse 470,300 3,5 0,360" -draw "ellipse 530,300 3,5 0,360" \
  -fill '#d8bf85' -draw "polygon 0,563 160,563 90,470 0,480" \
  -quality 85 "$out/Att/Ala.jpg"

# The dream (a movie): a ship at night, then the island at dawn.
$IM -size ${W}x${H} gradient:'#0a0f30'-'#203a70' \
  -fill '#fffbe0' -draw "circle 150,100 150,130" \
  -fill '#102040' -draw "rectangle 0,380 801,563" \
  -fill '#3a2410' -draw "polygon 280,380 560,380 520,430 320,430" \
  -fill '#e8e0c8' -draw "polygon 420,170 420,370 520,370" -draw "polygon 410,200 410,370 320,370" \
  -quality 85 "$out/Att/Sapnis1.jpg"
$IM -size ${W}x${H} gradient:'#f7b36b'-'#7fb6e0' \
  -fill '#2f78b5' -draw "rectangle 0,360 801,563" \
  -fill '#2f6a2a' -draw "ellipse 400,360 220,60 180,360" \
  -fill '#ffe28a' -draw "circle 400,300 400,340" \
  -quality 85 "$out/Att/Sapnis2.jpg"

# Item pictures (bag drawers and hands).
item() { $IM -size 64x64 xc:'#e8dcc0' -fill none -stroke '#6b4a2a' -strokewidth 2 -draw "rectangle 1,1 62,62" -stroke none "$@"; }
item -fill '#9aa4ad' -draw "polygon 14,44 50,12 54,16 20,50" -fill '#5a3a1e' -draw "polygon 8,56 18,44 22,48 12,60" "$out/Att/Lietas/Nazis.png"
item -fill '#c9a040' -draw "circle 20,32 20,44" -fill '#e8dcc0' -draw "circle 20,32 20,37" -fill '#c9a040' -draw "rectangle 30,29 56,35" -draw "rectangle 48,35 52,44" "$out/Att/Lietas/Atsleega.png"
item -fill '#c08a40' -draw "ellipse 32,36 24,14 0,360" -fill '#8a5a20' -draw "line 18,30 26,40" -draw "line 30,28 38,40" -draw "line 42,30 48,38" "$out/Att/Lietas/Maize.png"
item "$out/Att/Lietas/Nekas.png"

# Sounds: the sea (looped), footsteps, the alarm's howl, and the short silence that cuts a sound.
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Juura.wav" synth 6 brownnoise vol 0.35 fade q 0.5 6 0.5
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Soli.wav" synth 0.08 brownnoise vol 0.6 : synth 0.25 sine 0 : synth 0.08 brownnoise vol 0.6
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Vilks.wav" synth 2.2 sine 380-620 vol 0.4 fade q 0.3 2.2 0.8
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Zvans.wav" synth 1.2 pluck 880 vol 0.6
sox -n -r 22050 -c 1 -b 16 "$out/kl.wav" trim 0 0.02
echo "demo world media written to $out"
