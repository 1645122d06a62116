#!/usr/bin/env bash
# Checks that the includes follow the layers (tools/check-layers) and that no tracked file
# holds a leftover merge-conflict marker, installs what is missing, starts the services the
# tests need (an Avahi daemon on a system bus of its own, in namespaces of its own), builds
# everything with the address and undefined-behaviour sanitizers (leak detection on, warnings
# as errors), checks that every test has a readable name and runs every test with CTest, one
# test to a process, then says how many tests were skipped and why (with CI=true a skip fails
# the run); then, when no ctest arguments are given, each test program once more whole in one
# process, its tests shuffled (tools/test-whole.sh), checks that no test wrote into the source
# tree or a build folder, the tests where threads meet under the
# thread sanitizer (tools/test-tsan.sh), the fuzz targets for a fixed number of runs each
# (tools/test-fuzz.sh), and last a Release build of everything, warnings as errors, whose
# benchmarks that carry a goal are checked against their goals (tools/test-bench.sh). A stage
# that fails does not stop the ones after it that do not need it; the run fails at the end,
# naming the stages that failed, and each stage says how long it took.
#
# Everything the tests write goes into a folder of this run's own under the temporary folder
# (TMPDIR is pointed there), never into the build or source tree, so that two runs in one
# build folder keep apart; the files the tests keep for a look stay there, and the run says
# where.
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
  xelo_kept_output "$run_dir"
  if [ ${#failed[@]} -gt 0 ]; then
    printf 'Failed: %s\n' "${failed[@]}" >&2
    exit 1
  fi
}

xelo_stage "check-layers" bash "$root/tools/check-layers" "$root"
run "merge leftovers" xelo_merge_leftovers "$root"
xelo_stage "packages" bash "$root/tools/deps.sh"

run_dir=$(xelo_run_folder)
trap 'xelo_stop_avahi "$run_dir/avahi"; xelo_tidy_run_folder "$run_dir"' EXIT
export TMPDIR=$run_dir
xelo_stage "services" xelo_start_services "$run_dir"

build="$root/build/test"
jobs=${XELO_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXELO_SANITIZE=address,undefined -DXELO_BUILD_BENCH=ON "${xelo_cmake_flags[@]}" >/dev/null
if ! xelo_stage "build (address sanitizer)" xelo_build "$build" -j "$jobs"; then
  failed+=("build (address sanitizer)")
  finish
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# The path is quoted for the sanitizer, which splits its options at spaces (in double quotes,
# since a checkout's path may hold a single one). Loaded libraries' thread-local blocks are
# scanned as heap, not from the sanitizer's own records of them (see tests/CMakeLists.txt).
export LSAN_OPTIONS="suppressions=\"$root/tools/lsan-suppressions.txt\":intercept_tls_get_addr=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
# Test names stay readable: a parameter gtest cannot print shows as raw bytes.
names=$(ctest -N)
if grep -q -- '-byte object <' <<<"$names"; then
  echo "Parameterised tests whose parameter prints as raw bytes (give it a PrintTo):" >&2
  grep -- '-byte object <' <<<"$names" >&2
  failed+=("test names")
fi
touch "$run_dir/tests-started"
run "ctest (address sanitizer)" xelo_ctest "$run_dir/ctest-output.txt" --output-on-failure -j "$jobs" \
  --timeout 600 "$@"
run "skipped tests" xelo_skip_summary "$build" "$run_dir/ctest-output.txt"
if [ $# -eq 0 ]; then
  run "whole test programs" bash "$root/tools/test-whole.sh" "$build"
fi
run "writes into the tree" xelo_tree_writes "$root" "$build" "$run_dir/tests-started"
if [ $# -eq 0 ]; then
  run "thread sanitizer" bash "$root/tools/test-tsan.sh"
  run "fuzz" bash "$root/tools/test-fuzz.sh"
  run "release build" bash "$root/tools/test-bench.sh" --build-only
  run "benchmarks" bash "$root/tools/test-bench.sh"
fi
finish
