#!/usr/bin/env bash
# Runs the end-to-end tests several times while busy loops keep every core loaded, and reports
# each round. The window tests must hold on a machine that has no time to spare for them.
# Usage: tools/e2e-under-load.sh [build dir] [rounds] [extra loops] [ctest -R pattern]
#   defaults: build, 3 rounds, one busy loop per core plus 4, '^e2e\.'
# Each round's ctest output goes to <build dir>/e2e-load-<n>.log.
set -uo pipefail

build=$(cd "${1:-build}" && pwd) || exit 2
rounds=${2:-3}
extra=${3:-4}
pattern=${4:-'^e2e\.'}
cores=$(nproc)
loops=()

stop_loops() {
    local p
    for p in "${loops[@]}"; do kill "$p" 2>/dev/null; done
    for p in "${loops[@]}"; do wait "$p" 2>/dev/null; done
    loops=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM

for _ in $(seq $(( cores + extra ))); do
    bash -c 'while :; do :; done' &
    loops+=("$!")
done
echo "busy loops: ${#loops[@]} on $cores cores"

failed=0
for r in $(seq "$rounds"); do
    log="$build/e2e-load-$r.log"
    start=$SECONDS
    ( cd "$build" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        ctest -R "$pattern" -j4 --timeout 600 --output-on-failure ) > "$log" 2>&1
    rc=$?
    summary=$(grep -E 'tests passed|tests failed' "$log" | tail -1)
    echo "round $r: rc=$rc, $((SECONDS - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg): ${summary:-no summary}"
    grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$log" | sed 's/^/    /'
    (( rc == 0 )) || failed=$((failed + 1))
done
stop_loops
echo "rounds failed: $failed of $rounds"
(( failed == 0 ))
