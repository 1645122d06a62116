# Sourced by the tools/test*.sh scripts: what every CI build shares.
#
# xelo_cmake_flags: -Werror, since the builds of the test scripts are free of warnings, and
# the compiler cache where ccache is installed (it is optional). The cache hashes paths
# under the tree relative to it and leaves the build folder out, so that another clone of
# the tree (CI's, under /tmp) hits what this one compiled, and it leaves -Werror out, so
# that these builds share the cache with the developers' builds, which have no -Werror. A
# cached object replays its warnings but does not fail on them: xelo_build fails on any
# warning in the build's output.
xelo_cmake_flags=(-DXELO_WERROR=ON)
if command -v ccache >/dev/null; then
  xelo_cmake_flags+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1 CCACHE_IGNOREOPTIONS=-Werror
fi

# xelo_build BUILD-FOLDER [cmake --build arguments]: builds, and fails on a warning even where
# the object came from the cache.
xelo_build() {
  local dir=$1 log status=0
  shift
  log="$dir/build-output.txt"
  cmake --build "$dir" "$@" 2>&1 | tee "$log" || status=$?
  if grep -q 'warning:' "$log"; then
    echo "The build printed warnings (they are errors here):" >&2
    grep -A3 'warning:' "$log" >&2
    return 1
  fi
  return $status
}

# xelo_stage NAME COMMAND...: runs one stage and says how long it took.
xelo_stage() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  echo "== $name: $((SECONDS - start)) s$([ $status -eq 0 ] || echo ", failed ($status)")"
  return $status
}

# xelo_failure_summary BUILD-FOLDER: the tests CTest last saw fail there, each with the first
# lines that say why (a sanitizer's report, a failed expectation). The CI page keeps only the
# end of the run's output, so the run ends with this rather than leaving it far above.
xelo_failure_summary() {
  local dir=$1 failed="$1/Testing/Temporary/LastTestsFailed.log" log="$1/Testing/Temporary/LastTest.log"
  [ -s "$failed" ] || return 0
  echo "---- tests that failed in $dir:"
  local name
  while IFS=: read -r _ name; do
    [ -n "$name" ] || continue
    echo "-- $name"
    [ -f "$log" ] || continue
    # The test's own section of the log: from its "N/M Test: NAME" line to its end time.
    awk -v name="$name" '
      { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line) }
      line == name && $0 != line { inside = 1 }
      inside { print }
      inside && index($0, "\"" name "\" end time:") == 1 { exit }' "$log" | xelo_failure_lines
  done <"$failed"
}

# -a: a log that holds a stray byte which is not text (a device's raw bytes in a message)
# would otherwise give only grep's "binary file matches", and that on its error output.
xelo_failure_lines() {
  grep -a -E -m 24 -A 8 'ERROR: (Address|Thread|Leak|UndefinedBehavior)Sanitizer|runtime error:|freed by thread|previously allocated by|WARNING: ThreadSanitizer|Failure$|Expected|Which is|Value of:|Actual:|Timeout|Segmentation|Aborted|terminate called|^\[  FAILED  \]' | head -80
}

# xelo_whole_failure_summary LOG-FOLDER: the same for the programs tools/test-whole.sh saw fail.
xelo_whole_failure_summary() {
  local failed
  for failed in "$1"/*.failed; do
    [ -e "$failed" ] || continue
    echo "---- $(basename "${failed%.failed}") failed whole (exit status $(cat "$failed")):"
    # A program killed by its time limit (124), or one that ends without a sanitizer's
    # report or a failed expectation, leaves none of the lines looked for: then its last
    # lines and the tests it was still inside say why.
    if ! xelo_failure_lines <"${failed%.failed}.log" | grep -a .; then
      grep -a -E '^\[ RUN      \]' "${failed%.failed}.log" | tail -3
      tail -n 30 "${failed%.failed}.log"
    fi
  done
}
