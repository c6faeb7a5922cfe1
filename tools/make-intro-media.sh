#!/usr/bin/env bash
# Makes the demo set of the intro show's files under data/intro: pictures under att/, tracks
# and the looped wave under skana/. Development tool; the results are committed.
# Needs ImageMagick, sox and lame.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/data/intro"
IM=/usr/bin/convert
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
rm -rf "$out/att" "$out/skana"
mkdir -p "$out/att/Vilp" "$out/att/maakonji" "$out/skana"

# .dib files are BMP files; flat colours with a palette and RLE keep them small.
dib() { $IM "$1" +dither -type Palette -colors 128 -compress RLE BMP3:"$2"; }

# ---- the story pictures, 628 x 425, framed; magenta corners show the background ----
W=628; H=425
skies=('#9fc9e8' '#f2c6a0' '#1c2340' '#b8c4cc' '#7fb2d9' '#2b2140' '#dfe8ec' '#f4d58d')
grounds=('#5b8a3c' '#8a6a3c' '#23301f' '#6e7b5a' '#a58d5c' '#3a2f2a' '#9aa5a8' '#6b8f47')
for n in $(seq 1 23); do
  sky=${skies[$((n % 8))]}; ground=${grounds[$(((n * 3) % 8))]}
  horizon=$((220 + (n * 37) % 90))
  case $((n % 4)) in
    0) # a house by the road
      scene=(-fill '#7a4e2d' -draw "rectangle $((60 + n * 9)),$((horizon - 120)) $((260 + n * 9)),$((horizon + 20))"
             -fill '#8e2f25' -draw "polygon $((40 + n * 9)),$((horizon - 118)) $((160 + n * 9)),$((horizon - 200)) $((280 + n * 9)),$((horizon - 118))"
             -fill '#f5d76e' -draw "rectangle $((100 + n * 9)),$((horizon - 80)) $((140 + n * 9)),$((horizon - 40))"
             -fill '#c9b28a' -draw "polygon 380,$H 470,$H 520,$horizon 505,$horizon") ;;
    1) # a room with a table and three figures
      scene=(-fill '#5a3d28' -draw "rectangle 0,0 $W,$horizon"
             -fill '#3d2a1c' -draw "rectangle 0,$horizon $W,$H"
             -fill '#8c6239' -draw "rectangle 180,$((horizon + 30)) 450,$((horizon + 50))"
             -fill '#e8c39e' -draw "circle 230,$((horizon - 40)) 230,$((horizon - 62))" -draw "circle 315,$((horizon - 50)) 315,$((horizon - 72))" -draw "circle 400,$((horizon - 40)) 400,$((horizon - 62))"
             -fill '#2e4a6b' -draw "rectangle 205,$((horizon - 18)) 255,$((horizon + 30))"
             -fill '#6b2e2e' -draw "rectangle 290,$((horizon - 28)) 340,$((horizon + 30))"
             -fill '#2e6b3a' -draw "rectangle 375,$((horizon - 18)) 425,$((horizon + 30))"
             -fill '#f5d76e' -draw "circle 540,90 540,110") ;;
    2) # a night field with a moon and trees
      scene=(-fill '#f4f1de' -draw "circle $((120 + n * 17)),80 $((120 + n * 17)),112"
             -fill '#14301c' -draw "polygon 40,$horizon 90,$((horizon - 140)) 140,$horizon" -draw "polygon 470,$horizon 530,$((horizon - 170)) 590,$horizon"
             -fill '#ffffff' -draw "point 300,40" -draw "point 420,70" -draw "point 510,30" -draw "point 250,110") ;;
    3) # hills and a road into the distance
      scene=(-fill '#4f7a35' -draw "ellipse 160,$horizon 220,70 180,360" -draw "ellipse 500,$horizon 200,90 180,360"
             -fill '#c9b28a' -draw "polygon 250,$H 380,$H 330,$horizon 320,$horizon"
             -fill '#ffffff' -draw "ellipse $((80 + n * 11)),70 60,18 0,360" -draw "ellipse $((300 + n * 7)),110 80,20 0,360") ;;
  esac
  $IM -size ${W}x${horizon} xc:"$sky" \( -size ${W}x$((H - horizon)) xc:"$ground" \) -append +antialias \
    "${scene[@]}" \
    -fill magenta -draw "polygon 0,0 24,0 0,24" -draw "polygon $W,0 $((W - 24)),0 $W,24" \
    -draw "polygon 0,$H 24,$H 0,$((H - 24))" -draw "polygon $W,$H $((W - 24)),$H $W,$((H - 24))" \
    "$tmp/bilde$n.png"
  dib "$tmp/bilde$n.png" "$out/att/bilde$n.dib"
done

# The full-screen opening picture: a pale city under a pale sky, for dark text to rise on.
$IM -size 800x600 xc:'#efe6d2' +antialias \
  -fill '#d9ccb0' -draw "rectangle 0,430 800,600" \
  -fill '#c8b994' -draw "rectangle 80,300 150,430" -draw "polygon 80,300 115,200 150,300" \
  -draw "rectangle 200,340 300,430" -draw "rectangle 330,250 380,430" -draw "polygon 330,250 355,120 380,250" \
  -draw "rectangle 420,320 520,430" -draw "rectangle 560,280 620,430" -draw "polygon 560,280 590,190 620,280" \
  -draw "rectangle 650,350 760,430" \
  -fill '#e4d9c0' -draw "rectangle 0,440 800,452" \
  "$tmp/bilde24.png"
dib "$tmp/bilde24.png" "$out/att/bilde24.dib"

# The skies of the credits, full screen, in bands.
sky_bands() { # file colour... (top to bottom)
  local file=$1; shift; local args=() n=$# i=0 h=$((600 / $#))
  for c in "$@"; do
    args+=(-fill "$c" -draw "rectangle 0,$((i * h)) 800,$(((i + 1) * h))"); i=$((i + 1))
  done
  $IM -size 800x600 xc:"$1" "${args[@]}" "$file"
}
sky_bands "$tmp/debess1.png" '#3a6ea5' '#4479b0' '#4f85bb' '#5b91c4' '#689dcc' '#77a9d3' '#87b5da' '#98c1e0' '#aacde6' '#bcd8ec'
$IM "$tmp/debess1.png" +antialias -fill '#fff3b0' -draw "circle 660,110 660,150" "$tmp/debess1.png"
dib "$tmp/debess1.png" "$out/att/debess1.dib"
sky_bands "$tmp/debess2.png" '#1d1b3a' '#2e2550' '#4a2f63' '#6b3a6e' '#8f4a6c' '#b35f66' '#d27d5e' '#e89f5a' '#f3c26b' '#f7dc8c'
dib "$tmp/debess2.png" "$out/att/debess2.dib"

# ---- falling figures, on white (their transparent colour) ----
clothes=('#8e2f25' '#2e4a6b' '#2e6b3a' '#6b2e6b' '#8c6239' '#34495e' '#b9770e' '#5d6d7e')
for n in $(seq 1 8); do
  c=${clothes[$((n - 1))]}
  $IM -size 70x100 xc:white +antialias \
    -fill '#e8c39e' -draw "circle 35,16 35,4" \
    -fill "$c" -draw "rectangle 24,28 46,64" \
    -draw "polygon 24,30 4,$((6 + n * 3)) 10,$((2 + n * 3)) 28,34" -draw "polygon 46,30 66,$((10 + n * 2)) 60,$((4 + n * 2)) 42,34" \
    -fill '#3d2a1c' -draw "polygon 26,64 $((10 + n)),96 $((18 + n)),98 34,66" -draw "polygon 44,64 $((58 - n)),94 $((50 - n)),98 36,66" \
    "$tmp/krit$n.png"
  if [ $((n % 2)) -eq 0 ]; then $IM "$tmp/krit$n.png" -flop "$tmp/krit$n.png"; fi
  dib "$tmp/krit$n.png" "$out/att/Vilp/krit$n.dib"
done

# ---- clouds, on silver (their transparent colour) ----
for n in $(seq 1 4); do
  w=$((180 + n * 20)); h=$((80 + n * 8))
  $IM -size ${w}x${h} xc:'#C0C0C0' +antialias \
    -fill '#e6ecf0' -draw "ellipse $((w / 2)),$((h * 2 / 3)) $((w / 2 - 4)),$((h / 3 - 2)) 0,360" \
    -fill '#ffffff' -draw "ellipse $((w / 3)),$((h / 2)) $((w / 5)),$((h / 3)) 0,360" \
    -draw "ellipse $((w * 3 / 5)),$((h * 2 / 5)) $((w / 4)),$((h * 2 / 5 - 2)) 0,360" \
    "$tmp/maakon$n.png"
  dib "$tmp/maakon$n.png" "$out/att/maakonji/maakon$n.dib"
done

# ---- tracks: slow chords over a plucked bass, mono 32 kbit/s ----
chord() { # out seconds semitones-from-A440...
  local f=$1 s=$2; shift 2
  local voices=()
  for t in "$@"; do voices+=(sine "%$t"); done
  sox -n -r 22050 -c 1 "$tmp/pad.wav" synth "$s" "${voices[@]}" tremolo 0.4 20 fade q 0.4 "$s" 0.8 vol 0.5
  sox -n -r 22050 -c 1 "$tmp/bass.wav" synth "$s" pluck "%$(($1 - 12))" fade q 0.01 "$s" 1.5 vol 0.6
  sox -m "$tmp/pad.wav" "$tmp/bass.wav" "$f"
}
track() { # name seconds chord-seconds "a b c" "d e f" ...
  local name=$1 len=$2 each=$3; shift 3
  local parts=() i=0 total=0
  while [ $total -lt "$len" ]; do
    for c in "$@"; do
      [ $total -ge "$len" ] && break
      # shellcheck disable=SC2086
      chord "$tmp/c$i.wav" "$each" $c
      parts+=("$tmp/c$i.wav"); i=$((i + 1)); total=$((total + each))
    done
  done
  sox "${parts[@]}" "$tmp/$name.wav" reverb 40 norm -3 fade q 1 "$len" 3
  lame --quiet -m m -b 32 --resample 22.05 "$tmp/$name.wav" "$out/skana/$name.mp3"
  rm -f "$tmp"/c*.wav
}
track s1 96 6 "-21 -9 -5 0" "-16 -4 0 3" "-19 -7 -2 2" "-14 -2 2 5"
track s2 24 4 "-17 -5 -1 2" "-12 0 3 7"
track k1 32 4 "-21 -9 -5 -2" "-19 -7 -4 0" "-16 -4 0 3" "-14 -2 2 5"
track k2 32 4 "-14 -2 2 5" "-16 -4 0 3" "-21 -9 -5 0" "-19 -7 -3 0"
track k3 24 3 "-12 0 4 7" "-17 -5 -1 2" "-15 -3 0 4" "-19 -7 -3 0"
track k4 32 4 "-20 -8 -4 -1" "-15 -3 1 4" "-18 -6 -3 1" "-13 -1 3 6"
track k5 24 4 "-21 -9 -5 0" "-14 -2 2 5" "-16 -4 0 3"
track b1 24 6 "-24 -12 -9 -5" "-22 -10 -7 -3"
track s4 40 5 "-23 -11 -8 -4" "-21 -9 -6 -2" "-26 -14 -10 -7" "-24 -12 -9 -5"

# ---- the looped wave: wind ----
sox -n -r 11025 -c 1 -b 16 "$out/skana/w13.wav" synth 4 pinknoise band -n 600 500 tremolo 0.5 50 vol 0.4
