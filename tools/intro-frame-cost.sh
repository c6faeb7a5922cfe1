#!/bin/bash
# The intro's CPU per frame against a minimal program that uploads a whole 800 x 600 frame to a
# texture and presents it at every frame, and one that only presents: bench_intro_frame run once
# under Xvfb (software GL), full screen, every case in the same window. Builds the benchmark as
# Release in its own build folder first. Target: the show's frames within 1.2x of the upload.
# Usage: tools/intro-frame-cost.sh [build folder]   (default: build-release of this checkout;
# REPS=n sets the number of runs, 5 by default)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [[ ${1:-} != --inside ]]; then
    BUILD=${1:-$ROOT/build-release}
    for tool in xvfb-run cmake; do
        command -v "$tool" >/dev/null || { echo "$tool is missing; run the setup script" >&2; exit 1; }
    done
    cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$BUILD" --target bench_intro_frame -j4 >/dev/null
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$BUILD"
fi

BUILD=$2
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT
# Debian's benchmark library is compiled without NDEBUG and says "built as DEBUG"; that touches
# only its own bookkeeping around the loop, not the frames measured here.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$BUILD/bin/bench_intro_frame" --benchmark_repetitions=${REPS:-5} \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null >"$OUT"

# name,iterations,real_time,cpu_time,...: the medians, in milliseconds, side by side.
awk -F, '
    $1 ~ /_median"?$/ {
        name = $1; gsub(/"/, "", name); sub(/\/process_time_median$/, "", name)
        cpu[name] = $4; order[++n] = name
    }
    END {
        up = cpu["ReferenceUploadAndPresent"]
        printf "%-28s %10s %14s\n", "frame (median of the runs)", "CPU ms", "x upload ref"
        for (i = 1; i <= n; ++i)
            printf "%-28s %10.2f %14.2f\n", order[i], cpu[order[i]], (up > 0 ? cpu[order[i]] / up : 0)
        worst = cpu["CreditsFrame"] > cpu["BackgroundFadeFrame"] ? cpu["CreditsFrame"] : cpu["BackgroundFadeFrame"]
        if (up > 0 && worst / up > 1.2) { printf "over 1.2x of the upload reference\n"; exit 1 }
    }' "$OUT"
