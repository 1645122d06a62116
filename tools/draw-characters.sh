#!/bin/bash
# Draws the speaking characters' frames and descriptions into resources/Characters.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build/dev"
cmake -S "$root" -B "$build" -G Ninja > /dev/null
cmake --build "$build" --target xelo_draw_characters
"$build/tools/draw-characters/xelo_draw_characters" "$root/resources/Characters"
