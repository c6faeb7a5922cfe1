#!/usr/bin/env bash
# Plays the intro show from the demo show files (build first: build/bin/intro).
# Esc ends it, Enter skips to a later chapter, F2 shows the debug overlay.
# The show writes timeline.txt in the folder it plays from: it plays from a copy in a temporary
# folder, removed at its end, so the checkout stays as it was.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build/bin/intro"
[ -x "$bin" ] || { echo "play-intro: $bin is not built yet" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/tuvolk-intro.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -r "$root/data/intro/att" "$root/data/intro/skana" "$work/"
cd "$work"
"$bin" &
pid=$!
# A signal to this script ends the show as Esc does; the copy goes once the show has ended.
trap 'kill -TERM "$pid" 2>/dev/null || true' TERM HUP INT
status=0
while kill -0 "$pid" 2>/dev/null; do status=0; wait "$pid" || status=$?; done
exit "$status"
