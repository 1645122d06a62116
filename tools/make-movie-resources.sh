#!/bin/bash
# Writes the movie windows' bundled movie, picture, masks and button images into
# resources/Movies.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${root}/build/dev"
cmake -S "$root" -B "$build" -G Ninja > /dev/null
cmake --build "$build" --target xelo_make_movie_resources
mkdir -p "$root/resources/Movies"
"$build/tools/make-movie-resources/xelo_make_movie_resources" "$root/resources/Movies"
