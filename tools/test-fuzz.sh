#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under the address and undefined-
# behaviour sanitizers (build/fuzz) and runs each for a fixed time, starting from its
# committed corpus in tests/fuzz/corpus. New inputs go to a scratch folder, never into the
# corpus; a crash leaves its input in build/fuzz/findings. XELO_FUZZ_SECONDS sets the time
# per target (default 30); the seed is fixed so that a run is repeatable.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/fuzz"
jobs=${XELO_JOBS:-$(nproc)}
seconds=${XELO_FUZZ_SECONDS:-30}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXELO_SANITIZE=address,undefined -DXELO_BUILD_BENCH=OFF -DXELO_FUZZ=ON
targets=(plist device_decoder settings_groups rgb_image)
cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  scratch=$(mktemp -d)
  echo "fuzz_$target: ${seconds}s"
  "$build/tests/fuzz/fuzz_$target" -seed=1 -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/findings/$target-" "$scratch" "$root/tests/fuzz/corpus/$target"
  rm -rf "$scratch"
done
