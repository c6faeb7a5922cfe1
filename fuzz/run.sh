#!/usr/bin/env bash
# Runs one fuzz target for a number of inputs from its seeds, with a fixed seed so that a run
# repeats; new inputs found go to a scratch folder that is removed afterwards. A failing input
# (crash-*, leak-*, timeout-*, oom-*) is copied to the folder the run started in first.
# Usage: run.sh <target program> <inputs> <seed folder>... [more libFuzzer options]
set -euo pipefail
target=$1 runs=$2; shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/tuvolk-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
start=$PWD
cd "$work"
mkdir corpus
chmod 777 "$work" corpus  # a target that gives up root still writes its findings here
status=0
"$target" -runs="$runs" -seed=1 -max_len=4096 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 corpus "$@" \
    || status=$?
if (( status != 0 )); then
    for f in crash-* leak-* timeout-* oom-*; do
        [[ -e $f ]] && cp "$f" "$start/" && echo "failing input kept: $start/$f" >&2
    done
fi
exit "$status"
