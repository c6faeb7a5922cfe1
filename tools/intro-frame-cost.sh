#!/bin/bash
# The intro's CPU per frame against a minimal program that uploads a whole 800 x 600 frame to a
# texture and presents it at every frame, one that first decodes a story picture into that frame
# (the floor of a frame that shows a new picture) and one that only presents: bench_intro_frame
# run once under Xvfb (software GL), full screen, every case in the same window. Builds the
# benchmark as Release in its own build folder first. Target: each of the show's frames within
# 1.2x of its floor (the frame that shows a new picture against the decoding one, the others
# against the upload).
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
        # Each frame of the show and the floor it is judged against.
        floor["CreditsFrame"] = floor["BackgroundFadeFrame"] = floor["StillStoryFrame"] = "ReferenceUploadAndPresent"
        floor["StoryPictureChangeFrame"] = "ReferenceDecodeUploadAndPresent"
        printf "%-32s %8s %13s %12s  %s\n", "frame (median of the runs)", "CPU ms", "x upload ref", "x its floor", "target"
        status = 0
        for (i = 1; i <= n; ++i) {
            name = order[i]
            ratio = ""; verdict = ""
            if (name in floor) {
                f = cpu[floor[name]]
                if (f <= 0) { verdict = "no floor measured"; status = 1 }
                else {
                    ratio = sprintf("%.2f", cpu[name] / f)
                    verdict = (cpu[name] / f <= 1.2 ? "<= 1.2x: ok" : "<= 1.2x: MISSED")
                    if (cpu[name] / f > 1.2) status = 1
                }
            }
            printf "%-32s %8.2f %13.2f %12s  %s\n", name, cpu[name], (up > 0 ? cpu[name] / up : 0), ratio, verdict
        }
        exit status
    }' "$OUT"
