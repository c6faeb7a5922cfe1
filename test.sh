#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, headless end-to-end and window tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600
