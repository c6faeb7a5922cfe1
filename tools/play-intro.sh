#!/usr/bin/env bash
# Plays the intro show from the demo show files (build first: build/bin/intro).
# Esc ends it, Enter skips to a later chapter, F2 shows the debug overlay.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bin/intro"
[ -x "$bin" ] || { echo "play-intro: $bin is not built yet" >&2; exit 1; }
# The show reads att/ and skana/ from its current folder and writes timeline.txt there.
cd "$root/data/intro"
exec "$bin"
