#!/usr/bin/env bash
# The intro program plays headless from a copy of the demo show and ends on SIGTERM as on Esc:
# a normal exit with "timeline.txt" written in its current folder.
set -euo pipefail
bin=$(cd "$1" && pwd); src=$(cd "$2" && pwd)
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
cp -r "$src/data/intro/." "$work/"
cd "$work"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$bin/intro" 2>"$work/stderr.txt" &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  echo "intro ended before it was told to"; cat "$work/stderr.txt"; exit 1
fi
[ ! -e timeline.txt ] || { echo "timeline.txt written before the end"; exit 1; }
kill -TERM "$pid"
status=0; wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/stderr.txt"; exit 1; }
[ -f timeline.txt ] || { echo "no timeline.txt"; exit 1; }
mapfile -t lines < timeline.txt
[ "${#lines[@]}" -eq 3 ] || { echo "timeline.txt has ${#lines[@]} lines"; cat timeline.txt; exit 1; }
[ "${lines[0]}" = "### TUVOLK Intro skanju ierakstu ilgumi sekundees ####" ] || { echo "line 1: ${lines[0]}"; exit 1; }
case "${lines[1]}" in "Ieraksts izdariits: "*" - "*) ;; *) echo "line 2: ${lines[1]}"; exit 1 ;; esac
[ "${lines[2]}" = "####... faila beigas" ] || { echo "line 3: ${lines[2]}"; exit 1; }
echo "intro ended on SIGTERM and wrote timeline.txt"
