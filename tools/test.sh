#!/usr/bin/env bash
# Checks that the includes follow the layers (tools/check-layers), installs what is
# missing, builds everything with the address and undefined-behaviour sanitizers (leak
# detection on, warnings as errors), checks that every test has a readable name and runs
# every test with CTest, one test to a process; then, when no ctest arguments are given, each
# test program once more whole in one process, its tests shuffled (tools/test-whole.sh), the
# tests where threads meet under the thread sanitizer (tools/test-tsan.sh), the fuzz targets
# for a fixed number of runs each (tools/test-fuzz.sh), and last the benchmarks that carry a
# goal, built in Release and checked against their goals (tools/test-bench.sh). A stage that
# fails does not stop the ones after it that do not need it; the run fails at the end, naming
# the stages that failed, and each stage says how long it took.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/test-env.sh
source "$root/tools/test-env.sh"
start=$SECONDS
failed=()
run() { xelo_stage "$@" || failed+=("$1"); }
finish() {
  echo "== all stages: $((SECONDS - start)) s"
  local stage
  for stage in "${failed[@]}"; do
    case $stage in
      "ctest (address sanitizer)") xelo_failure_summary "$build" ;;
      "thread sanitizer") xelo_failure_summary "$root/build/tsan" ;;
      "whole test programs") xelo_whole_failure_summary "$build/whole-logs" ;;
    esac
  done
  if [ ${#failed[@]} -gt 0 ]; then
    printf 'Failed: %s\n' "${failed[@]}" >&2
    exit 1
  fi
}

xelo_stage "check-layers" bash "$root/tools/check-layers" "$root"
xelo_stage "packages" bash "$root/tools/deps.sh"
build="$root/build/test"
jobs=${XELO_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXELO_SANITIZE=address,undefined -DXELO_BUILD_BENCH=ON "${xelo_cmake_flags[@]}" >/dev/null
run "build (address sanitizer)" xelo_build "$build" -j "$jobs"
if [ ${#failed[@]} -gt 0 ]; then finish; fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# The path is quoted for the sanitizer, which splits its options at spaces.
export LSAN_OPTIONS="suppressions='$root/tools/lsan-suppressions.txt'"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# Test names stay readable: a parameter gtest cannot print shows as raw bytes.
names=$(ctest -N)
if grep -q -- '-byte object <' <<<"$names"; then
  echo "Parameterised tests whose parameter prints as raw bytes (give it a PrintTo):" >&2
  grep -- '-byte object <' <<<"$names" >&2
  failed+=("test names")
fi
run "ctest (address sanitizer)" ctest --output-on-failure -j "$jobs" --timeout 600 "$@"
if [ $# -eq 0 ]; then
  run "whole test programs" bash "$root/tools/test-whole.sh" "$build"
  run "thread sanitizer" bash "$root/tools/test-tsan.sh"
  run "fuzz" bash "$root/tools/test-fuzz.sh"
  run "benchmarks" bash "$root/tools/test-bench.sh"
fi
finish
