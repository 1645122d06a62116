#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer under the address and undefined-
# behaviour sanitizers (build/fuzz) and runs each from its committed corpus in
# tests/fuzz/corpus: first the corpus alone, then a fixed number of new inputs from a fixed
# seed, so that a run tries the same inputs every time and fails only on an input that the
# code in it mishandles; a crash leaves its input in build/fuzz/findings, which, with its
# fix, joins the corpus. New inputs go to a scratch folder, never into the corpus.
# Each target tries its own number of inputs (about 10 s each on a loaded machine; the
# settings decoder is the slow one); XELO_FUZZ_RUNS sets one number for all. XELO_FUZZ_SECONDS
# caps the time per target (default 120), for a machine too loaded to try them all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/test-env.sh
source "$root/tools/test-env.sh"
build="$root/build/fuzz"
jobs=${XELO_JOBS:-$(nproc)}
seconds=${XELO_FUZZ_SECONDS:-120}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXELO_SANITIZE=address,undefined -DXELO_BUILD_BENCH=OFF -DXELO_FUZZ=ON \
  "${xelo_cmake_flags[@]}" >/dev/null
targets=(plist device_decoder settings_groups rgb_image)
declare -A inputs=([plist]=20000 [device_decoder]=20000 [settings_groups]=6000 [rgb_image]=20000)
xelo_build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  scratch=$(mktemp -d)
  start=$SECONDS
  "$build/tests/fuzz/fuzz_$target" -seed=1 -runs="${XELO_FUZZ_RUNS:-${inputs[$target]}}" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="$build/findings/$target-" "$scratch" \
    "$root/tests/fuzz/corpus/$target" >"$build/findings/$target.log" 2>&1 || {
    cat "$build/findings/$target.log"
    rm -rf "$scratch"
    echo "fuzz_$target: FAILED after $((SECONDS - start)) s; the input is in $build/findings/" >&2
    exit 1
  }
  echo "fuzz_$target: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$target.log" |
    grep -o '[0-9]*$') inputs in $((SECONDS - start)) s"
  rm -rf "$scratch"
done
