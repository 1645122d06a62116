#!/usr/bin/env bash
# Checks that the includes follow the layers (tools/check-layers), installs what is
# missing, builds everything with the address and undefined-behaviour sanitizers, checks
# that every test has a readable name and runs every test; then, when no ctest arguments
# are given, the data-road tests once more under the thread sanitizer (tools/test-tsan.sh)
# and the fuzz targets for a short time each (tools/test-fuzz.sh), and last the benchmarks
# that carry a goal, built in Release and checked against their goals (tools/test-bench.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/check-layers" "$root"
bash "$root/tools/deps.sh"
build="$root/build/test"
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXELO_SANITIZE=address,undefined -DXELO_BUILD_BENCH=ON
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export LSAN_OPTIONS="suppressions=$root/tools/lsan-suppressions.txt"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# Test names stay readable: a parameter gtest cannot print shows as raw bytes.
names=$(ctest -N)
if grep -q -- '-byte object <' <<<"$names"; then
  echo "Parameterised tests whose parameter prints as raw bytes (give it a PrintTo):" >&2
  grep -- '-byte object <' <<<"$names" >&2
  exit 1
fi
ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
if [ $# -eq 0 ]; then
  bash "$root/tools/test-tsan.sh"
  bash "$root/tools/test-fuzz.sh"
  bash "$root/tools/test-bench.sh"
fi
