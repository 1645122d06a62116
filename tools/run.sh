#!/usr/bin/env bash
# Installs what is missing, builds the suite (Xelo, the sound instances XelosoundA..C, the
# flight scene Glidewave, the phone companion Pulvane, the plug-in bundles, the libraries and
# the command-line tools; no test programs) and runs Xelo, which finds the others beside it.
# Without arguments Xelo reads the simulated acquisition device on a pseudo-terminal;
# extra arguments go to xelo instead. XELO_JOBS=N limits the parallel build jobs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DXELO_BUILD_BENCH=OFF
cmake --build "$build" -j "${XELO_JOBS:-$(nproc)}" --target xelo_suite
if [ "$#" -eq 0 ]; then set -- --simulate; fi
exec "$build/desktop/app/xelo" "$@"
