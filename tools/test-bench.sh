#!/usr/bin/env bash
# Builds the benchmark programs that carry a speed or memory goal in Release (build/bench)
# and runs each once, briefly, printing every goal's figure; fails, naming the goal, when an
# enforced goal is missed (tools/bench-goals.py holds the table of goals and says which are
# enforced). A missed enforced goal is measured once more before it counts, so one disturbed
# run does not fail the check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
jobs=${XELO_JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  # Paths under the tree are hashed relative to it, so another clone hits the same cache.
  export CCACHE_BASEDIR="$root"
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXELO_SANITIZE= \
  -DXELO_BUILD_BENCH=ON "${launcher[@]}" >/dev/null
programs=$(python3 "$root/tools/bench-goals.py" --programs)
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $programs
python3 "$root/tools/bench-goals.py" "$build/bench"
