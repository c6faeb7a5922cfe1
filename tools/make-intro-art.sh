#!/usr/bin/env bash
# Draws the intro program's own pictures (built into the program from intro/art/).
# Development tool; the results are committed. Needs ImageMagick.
set -euo pipefail
out="$(cd "$(dirname "$0")/.." && pwd)/intro/art"
mkdir -p "$out"
IM=/usr/bin/convert
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf

# The white frame behind the story pictures.
$IM -size 628x425 xc:white PNG24:"$out/balts.png"

# The figure that fades out over the darkening credits, on black (its transparent colour).
# No antialiasing, so no edge pixel is a near-black that would show as a dark rim.
$IM -size 226x274 xc:black +antialias \
  -fill '#6b4a2b' -draw "polygon 70,150 150,140 175,250 140,262 112,205 85,262 50,250" \
  -fill '#8c6239' -draw "polygon 80,80 150,78 160,160 70,165" \
  -fill '#a33b2a' -draw "polygon 60,84 30,170 52,176 84,100" -draw "polygon 150,84 196,150 178,160 146,104" \
  -fill '#e8c39e' -draw "circle 113,52 113,22" \
  -fill '#4a2e18' -draw "polygon 82,40 113,14 146,40 140,30 113,6 86,30" \
  -fill '#2b1a0e' -draw "rectangle 100,48 106,54" -draw "rectangle 120,48 126,54" \
  -fill '#c9a227' -draw "rectangle 70,140 160,150" \
  -fill '#5d6d7e' -draw "polygon 190,40 198,36 186,170 178,170" \
  PNG24:"$out/VILP_lec.png"

# The title logo on silver (its transparent colour).
$IM -size 292x182 xc:'#C0C0C0' +antialias \
  -fill '#2c3e50' -draw "roundrectangle 6,30 286,150 18,18" \
  -fill '#c9a227' -draw "roundrectangle 12,36 280,144 14,14" \
  -fill '#1b2631' -draw "roundrectangle 18,42 274,138 12,12" \
  -fill '#c9a227' -font "$FONT" -pointsize 44 -draw "text 38,106 'TUVOLK'" \
  -fill '#7f8c8d' -draw "polygon 146,2 160,30 132,30" -draw "polygon 146,180 160,152 132,152" \
  PNG24:"$out/logo.png"
