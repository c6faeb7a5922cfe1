#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, headless end-to-end and window tests under Xvfb,
# and a short run of each fuzz target).
#   ./test.sh              the normal build, in build/
#   ./test.sh --sanitize   the same under AddressSanitizer and UndefinedBehaviorSanitizer, in
#                          build-sanitize/ (any finding fails its test)
set -euo pipefail
cd "$(dirname "$0")"
build=build options=()
for arg in "$@"; do
  case "$arg" in
    --sanitize) build=build-sanitize options+=(-DTUVOLK_SANITIZE=ON) ;;
    *) echo "test.sh: unknown option $arg (known: --sanitize)" >&2; exit 2 ;;
  esac
done
bash scripts/setup.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
