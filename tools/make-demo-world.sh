#!/usr/bin/env bash
# Draws the demo world's pictures and makes its sounds (development tool; the results are
# committed under data/demo). Needs ImageMagick, sox and espeak-ng.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/demo"
mkdir -p "$out/Att/Lietas" "$out/Skana" "$out/Kars"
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

# Item pictures (bag drawers, hands, container and market slots), GIF as the data's home
# platform loaded them. Each is drawn on a 64 x 64 grid, then enlarged to the size of a
# container or market slot (101 x 91 pixels), which shows a picture unscaled; the bag's
# drawers and hands scale it to theirs.
item() { # drawing options..., file
  local file="${!#}"
  $IM -size 64x64 xc:'#e8dcc0' -stroke none "${@:1:$#-1}" -resize 91x91 \
    -background '#e8dcc0' -gravity center -extent 101x91 \
    -fill none -stroke '#6b4a2a' -strokewidth 2 -draw "rectangle 1,1 99,89" -colors 64 "$file"
}
item -fill '#9aa4ad' -draw "polygon 14,44 50,12 54,16 20,50" -fill '#5a3a1e' -draw "polygon 8,56 18,44 22,48 12,60" "$out/Att/Lietas/Nazis.gif"
item -fill '#c9a040' -draw "circle 20,32 20,44" -fill '#e8dcc0' -draw "circle 20,32 20,37" -fill '#c9a040' -draw "rectangle 30,29 56,35" -draw "rectangle 48,35 52,44" "$out/Att/Lietas/Atsleega.gif"
item -fill '#c08a40' -draw "ellipse 32,36 24,14 0,360" -fill '#8a5a20' -draw "line 18,30 26,40" -draw "line 30,28 38,40" -draw "line 42,30 48,38" "$out/Att/Lietas/Maize.gif"
item "$out/Att/Lietas/Nekas.gif"
# The old man's wares: an axe, a nut, matches.
item -fill '#7a5230' -draw "polygon 16,56 22,58 46,14 40,12" \
  -fill '#8a949c' -draw "polygon 34,8 56,14 54,30 40,24" -fill '#c8d0d6' -draw "polygon 54,14 58,16 56,30 54,30" \
  "$out/Att/Lietas/Cirvis.gif"
item -fill '#8a5a2a' -draw "ellipse 32,34 18,22 0,360" -fill '#6a4018' -draw "ellipse 32,34 4,22 0,360" \
  -fill '#a87440' -draw "ellipse 26,26 5,7 0,360" "$out/Att/Lietas/Rieksts.gif"
item -fill '#d8c090' -draw "rectangle 14,18 18,54" -draw "rectangle 26,14 30,54" -draw "rectangle 38,20 42,54" \
  -fill '#b02020' -draw "ellipse 16,17 4,5 0,360" -draw "ellipse 28,13 4,5 0,360" -draw "ellipse 40,19 4,5 0,360" \
  -fill '#ff9a20' -draw "polygon 47,24 52,8 56,22 52,30" "$out/Att/Lietas/Guns.gif"

# The wolf's fight reaction pictures: Kars/<kind>/<item of the striking hand>/T (hit) or N (miss)/
# 1.gif .. 3.gif, as wide as the world view and 6570 twips (438 pixels) high.
FW=801; FH=438
d=()  # draw arguments collected by the helpers below
wolf() { # x y (middle of the body): a grey wolf facing left, teeth bared
  local x=$1 y=$2
  d+=(-fill '#1a1612' -draw "ellipse $x,$((y+120)) 170,18 0,360"
      -fill '#5c5c62' -draw "polygon $((x+110)),$((y-10)) $((x+200)),$((y-70)) $((x+190)),$((y-40)) $((x+115)),$((y+15))"
      -draw "rectangle $((x-85)),$((y+20)) $((x-65)),$((y+118))" -draw "rectangle $((x-45)),$((y+20)) $((x-25)),$((y+112))"
      -draw "rectangle $((x+40)),$((y+20)) $((x+60)),$((y+118))" -draw "rectangle $((x+80)),$((y+20)) $((x+100)),$((y+112))"
      -fill '#6e6e76' -draw "ellipse $x,$y 125,55 0,360"
      -fill '#7a7a82' -draw "circle $((x-130)),$((y-40)) $((x-130)),$((y+8))"
      -draw "polygon $((x-170)),$((y-70)) $((x-155)),$((y-132)) $((x-132)),$((y-80))"
      -draw "polygon $((x-122)),$((y-84)) $((x-100)),$((y-138)) $((x-88)),$((y-78))"
      -draw "ellipse $((x-190)),$((y-22)) 44,22 0,360"
      -fill '#101010' -draw "circle $((x-230)),$((y-26)) $((x-230)),$((y-19))"
      -fill '#f0e040' -draw "ellipse $((x-152)),$((y-55)) 10,5 0,360" -draw "ellipse $((x-116)),$((y-57)) 10,5 0,360"
      -fill '#f4f0e0' -draw "polygon $((x-210)),$((y-4)) $((x-204)),$((y+10)) $((x-198)),$((y-4))"
      -draw "polygon $((x-190)),$((y-2)) $((x-184)),$((y+12)) $((x-178)),$((y-2))")
}
arc() { # cx cy rx ry from to (degrees, clockwise from east): an open arc as short lines (a long
  # polyline of a thick stroke comes out closed)
  awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v a="$5" -v b="$6" 'BEGIN {
    for (t = a; t <= b; t += 10) {
      x = int(cx + rx * cos(t * 3.14159265 / 180)); y = int(cy + ry * sin(t * 3.14159265 / 180))
      if (t > a) printf "line %d,%d %d,%d ", px, py, x, y
      px = x; py = y } }'
}
hit() { # item x y: the blow lands at (x, y)
  local x=$2 y=$3
  case $1 in
    nekas) d+=(-fill '#ffe070' -draw "polygon $((x-50)),$y $((x-14)),$((y-12)) $x,$((y-50)) $((x+14)),$((y-12)) $((x+50)),$y $((x+14)),$((y+12)) $x,$((y+50)) $((x-14)),$((y+12))"
               -fill '#e0b088' -draw "roundrectangle $((x-22)),$((y-16)) $((x+22)),$((y+16)) 8,8") ;;
    nazis) d+=(-stroke '#c01818' -strokewidth 5 -draw "line $((x-40)),$((y-40)) $((x+30)),$((y+30))"
               -draw "line $((x-20)),$((y-46)) $((x+46)),$((y+20))" -draw "line $((x-50)),$((y-16)) $((x+10)),$((y+44))"
               -stroke '#dfe6ea' -strokewidth 3 -draw "line $((x-90)),$((y-90)) $((x+70)),$((y+70))" -stroke none) ;;
    *)     d+=(-stroke '#a01010' -strokewidth 12 -draw "line $((x-50)),$((y-50)) $((x+40)),$((y+40))"
               -fill none -stroke '#dfe6ea' -strokewidth 4 -draw "$(arc $x $y 110 110 200 290)" -stroke none) ;;
  esac
}
miss() { # item x y: the blow sweeps through empty air at (x, y)
  local w=3 x=$2 y=$3
  case $1 in nekas) w=2 ;; parasts_cirvis) w=7 ;; esac
  d+=(-fill none -stroke '#e8e8f0' -strokewidth $w -draw "$(arc $x $y 90 70 200 340)"
      -draw "$(arc $x $y 70 50 210 330)" -stroke none)
}
$IM -size ${FW}x${FH} radial-gradient:'#5a5048'-'#0c0a08' -fill '#1a1612' -draw "ellipse 400,470 520,120 180,360" "$tmp/kars.png"
for it in nekas nazis parasts_cirvis; do
  mkdir -p "$out/Kars/Vilks/$it/T" "$out/Kars/Vilks/$it/N"
  for n in 1 2 3; do
    # Hit: the blow lands on the shoulder, the flank or the neck, the wolf a step aside each time.
    case $n in 1) wx=360 wy=250 bx=-60 ;; 2) wx=450 wy=225 bx=30 ;; 3) wx=530 wy=255 bx=-110 ;; esac
    d=(); wolf $wx $wy; hit $it $((wx + bx)) $((wy - 20))
    $IM "$tmp/kars.png" "${d[@]}" -dither None -colors 48 "$out/Kars/Vilks/$it/T/$n.gif"
    # Miss: the wolf has leapt aside (left, right, up) and the blow cuts the air where it stood.
    case $n in 1) wx=260 wy=250 ;; 2) wx=640 wy=250 ;; 3) wx=420 wy=170 ;; esac
    d=(); wolf $wx $wy; miss $it 400 $((n == 3 ? 330 : 240))
    $IM "$tmp/kars.png" "${d[@]}" -dither None -colors 48 "$out/Kars/Vilks/$it/N/$n.gif"
  done
done

# Sounds: the sea (looped), footsteps, the alarm's howl, and the short silence that cuts a sound.
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Juura.wav" synth 6 brownnoise vol 0.35 fade q 0.5 6 0.5
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Soli.wav" synth 0.08 brownnoise vol 0.6 : synth 0.25 sine 0 : synth 0.08 brownnoise vol 0.6
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Vilks.wav" synth 2.2 sine 380-620 vol 0.4 fade q 0.3 2.2 0.8
sox -n -r 22050 -c 1 -b 16 "$out/Skana/Zvans.wav" synth 1.2 pluck 880 vol 0.6
sox -n -r 22050 -c 1 -b 16 "$out/kl.wav" trim 0 0.02
echo "demo world media written to $out"
