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
