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
mkdir -p fuzz-findings
chmod 777 fuzz-findings
status=0
for t in "${targets[@]}"; do
  mkdir -p "fuzz-corpus/$t"
  chmod 777 "fuzz-corpus/$t"
  echo "== $t for ${secs}s"
  "$build/bin/fuzz_$t" -max_total_time="$secs" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="fuzz-findings/$t-" "fuzz-corpus/$t" "fuzz/seeds/$t" || status=1
done
exit $status
