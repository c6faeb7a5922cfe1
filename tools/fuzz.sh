#!/usr/bin/env bash
# Runs the fuzz targets for longer than the tests do: a clang libFuzzer build with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ (the setup installs clang).
#   tools/fuzz.sh [seconds per target, default 300] [target ...]   (targets: ini numbers script picture wave)
# New inputs are kept in fuzz-corpus/<target>/, findings in fuzz-findings/; a finding is rerun
# with: <build>/bin/fuzz_<target> fuzz-findings/<file>
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-300}; shift || true
targets=("$@"); [ ${#targets[@]} -gt 0 ] || targets=(ini numbers script picture wave)
bash scripts/setup.sh fuzz
clang=$(command -v clang++-14 || command -v clang++) || { echo "fuzz.sh: no clang++ after the setup" >&2; exit 1; }
build=build-fuzz
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
      -DTUVOLK_FUZZ_ENGINE=libfuzzer -DTUVOLK_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The sanitizer keeps freed memory in quarantine (256 MB by default) and hands little back to the
# system: over a long run that grew a target past its memory limit. A smaller quarantine, given
# back every second, keeps a run's memory flat; a use after free is still caught while the
# freed block is among the last 64 MB freed.
export ASAN_OPTIONS="quarantine_size_mb=64:allocator_release_to_os_interval_ms=1000${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# Every target ends: its run, its last input (-timeout) and its report at the end get a quarter
# of the run and two minutes more, then it is stopped (KILL 30 s after TERM) and the next runs.
limit=$(( secs + secs / 4 + 120 ))
mkdir -p fuzz-findings
chmod 777 fuzz-findings
status=0
for t in "${targets[@]}"; do
  mkdir -p "fuzz-corpus/$t"
  chmod 777 "fuzz-corpus/$t"
  echo "== $t for ${secs}s"
  rc=0
  timeout -k 30 "$limit" "$build/bin/fuzz_$t" -max_total_time="$secs" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="fuzz-findings/$t-" "fuzz-corpus/$t" "fuzz/seeds/$t" || rc=$?
  if (( rc == 124 || rc == 137 )); then
    echo "fuzz.sh: $t did not end within ${limit}s and was stopped" >&2
  fi
  (( rc == 0 )) || status=1
done
exit $status
