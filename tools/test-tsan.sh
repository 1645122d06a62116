#!/usr/bin/env bash
# Builds everything but the benchmarks with the thread sanitizer (build/tsan) and runs
# the tests where threads meet: the reader and decoder, analysis, brain states, outputs (the
# level publisher among them), MIDI, the sound input, the sound brain states, the transport
# panel and port pane that move the position and open the ports, the movie layer's decoding
# workers and sound output, the capture engine's grabber, writer and audio chain, the movie
# mixer's decoding, display-link and main threads, and the platform layers under them; the
# plug-ins' level observer, whose bus thread meets their render threads; and the sound
# instances' serial device link, output lines and motion commands; and the OpenGL views
# rendered side by side, each lane on a thread of its own (the lanes' threads, the frame that
# hands the lanes out, the two waterfalls drawn at the same time).
# Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=tools/test-env.sh
source "$root/tools/test-env.sh"
build="$root/build/tsan"
jobs=${XELO_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DXELO_SANITIZE=thread -DXELO_BUILD_BENCH=OFF "${xelo_cmake_flags[@]}" >/dev/null
xelo_build "$build" -j "$jobs"
# The races inside system libraries that the sanitizer cannot see into (the file says which).
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=\"$root/tools/tsan-suppressions.txt\""
# The software renderer's own worker threads meet through futexes the sanitizer cannot see,
# so it reports races inside the driver on every busy frame; drawing on the calling thread
# leaves only the races of our own threads to find. Of the movie tests, the mixer's and the
# movie-frame view's threads are raced here; the movie window's are main-thread tests.
export LP_NUM_THREADS=0
cd "$build"
# Left out besides: the tests that draw through Mesa's software renderer or run libpulse,
# whose own threads meet through futexes the sanitizer cannot see (they skip here if run).
out=$(mktemp "${TMPDIR:-/tmp}/xelo-tsan-ctest.XXXXXX")
trap 'rm -f "$out"' EXIT
status=0
xelo_ctest "$out" --output-on-failure -j "$jobs" --timeout 600 \
  -L '^(acquisition|analysis|brainstate|output|midi|sound-input|sound-waterfall|transport|movies|platform-media|capture|platform-serial|platform-foundation|platform-dnc|platform-audio|platform-speech|plugin)$' \
  -E '^(MovieWindowTest|SteeringTest|MovieSteering|MovieHeadless|Scene)\.|MixerScreen\.|MidiPaneScreen\.|^SoundInputTest\.RealStream|^SoundOnPulseAudio\.' \
  "$@" || status=$?
xelo_skip_summary "$build" "$out" || status=1
[ $status -eq 0 ] || exit $status
# The views rendered side by side (when no tests were named): they draw through the software
# renderer on the calling threads, which is what is raced.
if [ $# -eq 0 ]; then
  ctest --output-on-failure -j "$jobs" --timeout 600 -R '^(RenderLanes|RenderLanesTest|SideBySideTest)\.'
fi
# The instances' own threaded paths (when no tests were named); their launch tests start the
# whole program, whose singletons keep their threads until the process ends.
if [ $# -eq 0 ]; then
  ctest --output-on-failure -j "$jobs" --timeout 600 -L '^instances$' \
    -R '^Instance(Output|PortPane|SerialLayer|Motions|PortTest)\.'
fi
