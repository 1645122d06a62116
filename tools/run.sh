#!/usr/bin/env bash
# Installs what is missing, builds Xelo and runs it. Without arguments Xelo reads the
# simulated acquisition device on a pseudo-terminal; extra arguments go to xelo instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXELO_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
if [ "$#" -eq 0 ]; then set -- --simulate; fi
exec "$build/desktop/app/xelo" "$@"
