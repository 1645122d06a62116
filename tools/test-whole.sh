#!/usr/bin/env bash
# Runs each test program of a build folder (default build/test) once whole, all its tests in
# one process and shuffled, where CTest gives every test a process of its own: a test that
# leaves global state behind for the next, or a program that fails at exit, shows here. The
# shuffle seed is printed; it is fixed (12956) so that CI runs one known order, and
# XELO_SHUFFLE_SEED=N (or "random") runs another. Programs run side by side (XELO_JOBS,
# default the number of cores); a failing program's output is printed whole.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/test}" && pwd)
jobs=${XELO_JOBS:-$(nproc)}
seed=${XELO_SHUFFLE_SEED:-12956}
[ "$seed" != random ] || seed=$((RANDOM % 99999 + 1))
list="$build/tests/test-programs.txt"
logs="$build/whole-logs"
rm -rf "$logs"
mkdir -p "$logs"
echo "Each test program whole, shuffled with --gtest_random_seed=$seed (XELO_SHUFFLE_SEED=$seed repeats it)"
export XELO_WHOLE_SEED=$seed XELO_WHOLE_LOGS=$logs
# One program: its tests run where CTest runs them (build/tests), with the negative filter
# that CTest applies to it.
one() {
  local program=$1 filter=$2 name status=0
  name=$(basename "$program")
  (cd "$(dirname "$XELO_WHOLE_LOGS")/tests" &&
    timeout 1200 "$program" --gtest_shuffle --gtest_random_seed="$XELO_WHOLE_SEED" \
      ${filter:+--gtest_filter="$filter"} >"$XELO_WHOLE_LOGS/$name.log" 2>&1) || status=$?
  if [ $status -eq 0 ]; then
    echo "$name: passed"
  else
    echo "$name: FAILED ($status)"
    echo "$status" >"$XELO_WHOLE_LOGS/$name.failed"
  fi
}
export -f one
while IFS=$'\t' read -r program filter; do
  [ -n "$program" ] && printf '%s\0%s\0' "$program" "$filter"
done <"$list" | xargs -0 -n 2 -P "$jobs" bash -c 'one "$0" "$1"'
status=0
for failed in "$logs"/*.failed; do
  [ -e "$failed" ] || continue
  log=${failed%.failed}.log
  echo "---- $(basename "${failed%.failed}") (whole, seed $seed)"
  cat "$log"
  status=1
done
exit $status
