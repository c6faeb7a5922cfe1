#!/usr/bin/env bash
# Installs what the project needs from Debian's packages; does nothing when all is there.
#   scripts/setup.sh         what building and testing need
#   scripts/setup.sh fuzz    also clang and its runtime, for libFuzzer (tools/fuzz.sh)
set -euo pipefail
need=(cmake g++ make pkg-config
      libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
      libfontconfig-dev fonts-liberation2 fonts-dejavu-core fonts-ocr-a
      libgtest-dev libgmock-dev libbenchmark-dev
      xvfb xauth xdotool imagemagick
      lame)  # the sound test's MP3 file is made with it
[ "${1:-}" = fuzz ] && need+=(clang-14 libclang-rt-14-dev)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
