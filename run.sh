#!/usr/bin/env bash
# Sets up, builds and plays the bundled demo world in ./play (saves and changed data persist
# there between runs; delete ./play to start the world afresh).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target Tuvolk intro
mkdir -p play
cp -rn data/demo/. play/          # never overwrite the player's saves or changed data
cp build/bin/Tuvolk play/Tuvolk
cd play
exec ./Tuvolk
