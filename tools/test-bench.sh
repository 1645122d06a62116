#!/usr/bin/env bash
# Builds the benchmark programs that carry a speed or memory goal in Release (build/bench)
# and runs each once, briefly, printing every goal's figure; fails, naming the goal, when an
# enforced goal is missed (tools/bench-goals.py holds the table of goals and says which are
# enforced; it first checks the sources: every goal a benchmark prints has its row there and
# every rate is by wall time). A missed enforced goal is measured once more before it counts,
# so one disturbed run does not fail the check.
#
# --build-only builds everything there instead (the program, the tests, the benchmarks) and
# runs nothing: the optimiser's warnings (array bounds, string overflows) show only at -O2
# and above, and the Release build fails on any warning as the others do; tools/test.sh runs
# it before the benchmarks, which then find their programs built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/test-env.sh
source "$root/tools/test-env.sh"
# Every goal a benchmark prints has its row, and no rate divides by processor time.
python3 "$root/tools/bench-goals.py" --sources "$root/bench"
build="$root/build/bench"
jobs=${XELO_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXELO_SANITIZE= \
  -DXELO_BUILD_BENCH=ON "${xelo_cmake_flags[@]}" >/dev/null
if [ "${1:-}" = --build-only ]; then
  xelo_build "$build" -j "$jobs"
  exit
fi
programs=$(python3 "$root/tools/bench-goals.py" --programs)
# shellcheck disable=SC2086
xelo_build "$build" -j "$jobs" --target $programs
python3 "$root/tools/bench-goals.py" "$build/bench"
