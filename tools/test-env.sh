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

# xelo_start_avahi FOLDER: an Avahi daemon for the Avahi test, on a system bus of its own whose
# socket is FOLDER/system_bus_socket. Both run inside a network, mount and process namespace
# of their own: the daemon's one interface is one end of a pair of virtual links there, so its
# announcements reach no network, and its pid file and socket are on a private /run/avahi-daemon, so that it
# meets neither the machine's own daemon nor another run's. Prints the bus address once the
# daemon answers on it and leaves the namespace's first process's pid in FOLDER/pid; fails,
# saying why, when it cannot be had. Ending that process (xelo_stop_avahi) ends them all.
xelo_start_avahi() {
  local dir=$1 daemon dbus
  daemon=$(command -v avahi-daemon || true)
  dbus=$(command -v dbus-daemon || true)
  if [ -z "$daemon" ] || [ -z "$dbus" ]; then
    echo "avahi-daemon or dbus-daemon is not installed" >&2
    return 1
  fi
  mkdir -p "$dir"
  cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$dir/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
  cat >"$dir/avahi-daemon.conf" <<CONF
[server]
use-ipv4=yes
use-ipv6=no
allow-interfaces=xelo0
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
  # Root makes the namespaces as it is; anyone else gets them as root of a user namespace.
  local user=()
  [ "$(id -u)" -eq 0 ] || user=(--user --map-root-user)
  unshare "${user[@]}" --net --mount --pid --fork --kill-child --propagation private \
    sh -c '
      set -e
      ip link set lo up
      ip link add xelo0 type veth peer name xelo1
      ip addr add 169.254.117.1/16 dev xelo0
      ip link set xelo1 up
      ip link set xelo0 multicast on up
      mkdir -p /run/avahi-daemon
      mount -t tmpfs -o mode=0755 tmpfs /run/avahi-daemon
      dbus-daemon --config-file="$1/bus.conf" --nofork --nopidfile >"$1/dbus.log" 2>&1 &
      for i in $(seq 1 100); do [ -S "$1/system_bus_socket" ] && break; sleep 0.05; done
      export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$1/system_bus_socket"
      exec avahi-daemon -f "$1/avahi-daemon.conf" --no-chroot --no-drop-root --no-rlimits >"$1/avahi.log" 2>&1
    ' sh "$dir" </dev/null >"$dir/namespace.log" 2>&1 &
  echo $! >"$dir/pid"
  local address="unix:path=$dir/system_bus_socket" i
  for i in $(seq 1 200); do
    if [ -S "$dir/system_bus_socket" ] && DBUS_SYSTEM_BUS_ADDRESS=$address dbus-send --system --print-reply \
      --dest=org.freedesktop.Avahi / org.freedesktop.Avahi.Server.GetState >/dev/null 2>&1; then
      echo "$address"
      return 0
    fi
    kill -0 "$(cat "$dir/pid")" 2>/dev/null || break
    sleep 0.05
  done
  echo "the Avahi daemon did not start: $(tail -n 3 "$dir/namespace.log" "$dir/avahi.log" 2>/dev/null | tr '\n' ' ')" >&2
  xelo_stop_avahi "$dir"
  return 1
}

# xelo_stop_avahi FOLDER: ends what xelo_start_avahi started there. unshare itself ignores
# SIGTERM while it waits, so its child, the first process of the namespace, is ended: the
# kernel then ends every other process in the namespace, and unshare returns.
xelo_stop_avahi() {
  local pid child
  pid=$(cat "$1/pid" 2>/dev/null) || return 0
  child=$(cat "/proc/$pid/task/$pid/children" 2>/dev/null || true)
  # shellcheck disable=SC2086
  [ -z "$child" ] || kill $child 2>/dev/null || true
  local i
  for i in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$pid" 2>/dev/null || true
  rm -f "$1/pid"
}

# xelo_merge_leftovers ROOT: fails, naming each, on a merge-conflict marker left in a tracked
# file (a line that opens, divides or closes a conflict), which a merge or rebase that was
# resolved by hand can leave behind unnoticed.
xelo_merge_leftovers() {
  local root=$1 found status=0
  if ! git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    echo "not a git checkout: no tracked files to look through"
    return 0
  fi
  found=$(git -C "$root" grep -n -I -E '^(<<<<<<<|>>>>>>>|\|\|\|\|\|\|\|)( |$)|^=======$' -- . 2>&1) || status=$?
  if [ $status -eq 1 ]; then
    echo "no conflict markers in the tracked files"
    return 0
  fi
  if [ $status -ne 0 ]; then
    echo "$found" >&2
    return 1
  fi
  echo "Merge-conflict markers left in tracked files (resolve the merge):" >&2
  echo "$found" >&2
  return 1
}

# xelo_run_folder: makes the folder of one test run under the temporary folder and prints its
# path: $TMPDIR, but /var/tmp for /tmp and below (the program reads a /tmp path in a brain note
# as one of its private temporary folder, and the tests name their files in notes). Folders that earlier runs of this user left there for more than a day go first. It is
# open for reading (not writing) to others, since the printing test's scheduler runs its jobs
# as a user of its own; each test process makes a private folder inside it.
xelo_run_folder() {
  local base=${TMPDIR:-/tmp} dir
  case $base in /*) ;; *) base=/tmp ;; esac
  case $base in /tmp | /tmp/* | /private/tmp*) [ -w /var/tmp ] && base=/var/tmp ;; esac
  find "$base" -maxdepth 1 -type d -name 'xelo-test-run.*' -user "$(id -u)" -mmin +1440 \
    -exec rm -rf {} + 2>/dev/null || true
  dir=$(mktemp -d "$base/xelo-test-run.XXXXXX")
  chmod 755 "$dir"
  echo "$dir"
}

# xelo_kept_output RUN-FOLDER: says where the files the tests kept for a look are.
xelo_kept_output() {
  local n
  n=$(find "$1" -mindepth 3 -path '*/output/*' -type f 2>/dev/null | wc -l)
  if [ "$n" -gt 0 ]; then
    echo "The tests kept $n files for a look (screenshots, documents) in $1/*/output"
  fi
}

# xelo_tidy_run_folder RUN-FOLDER: at the end of a run, the folder goes unless the tests kept
# files for a look in it; then only those (and the folders of test processes that were killed
# before they could tidy up) stay.
xelo_tidy_run_folder() {
  local dir=$1
  [ -d "$dir" ] || return 0
  rm -rf "$dir/avahi" "$dir/ctest-output.txt" "$dir/no-system-bus"
  if ! find "$dir" -mindepth 3 -path '*/output/*' -type f -print -quit 2>/dev/null | grep -q .; then
    rm -rf "$dir"
  fi
}

# xelo_start_services RUN-FOLDER: the services the tests need that no test starts itself.
# The Avahi test finds its daemon on the system bus, which for the whole run is one of the
# run's own (or none, when the daemon cannot be had), so that no test reaches the machine's own
# system services; every other service directory is a loopback folder of the test's own.
xelo_start_services() {
  local address
  if address=$(xelo_start_avahi "$1/avahi"); then
    export DBUS_SYSTEM_BUS_ADDRESS=$address
    echo "Services: an Avahi daemon on a system bus of the run's own ($address)"
  else
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$1/no-system-bus"
    echo "Services: no Avahi daemon (its test is skipped)" >&2
  fi
  export XELO_SERVICE_DIRECTORY=loopback
}

# xelo_ctest OUTPUT-FILE [ctest arguments]: runs ctest, its output also kept in the file.
xelo_ctest() {
  local out=$1
  shift
  local status=0
  ctest "$@" 2>&1 | tee "$out" || status=${PIPESTATUS[0]}
  return $status
}

# xelo_skip_summary BUILD-FOLDER CTEST-OUTPUT: how many tests the last ctest run there
# skipped, and why (the message each gave, from CTest's log), grouped by reason. With
# CI=true a skip fails: CI's machine has every package and service the tests need.
xelo_skip_summary() {
  local dir=$1 out=$2 log="$1/Testing/Temporary/LastTest.log" names
  names=$(awk '/^The following tests did not run:/ { inside = 1; next }
               inside && /\(Skipped\)$/ { line = $0; sub(/^[ \t]*[0-9]+ - /, "", line);
                                          sub(/ \(Skipped\)$/, "", line); print line; next }
               inside { inside = 0 }' "$out")
  local ran
  ran=$(grep -o -E 'tests failed out of [0-9]+' "$out" | grep -o -E '[0-9]+$' | tail -1 || true)
  if [ -z "$names" ]; then
    echo "No test was skipped${ran:+ (of $ran)}."
    return 0
  fi
  local count
  count=$(wc -l <<<"$names")
  echo "$count tests were skipped${ran:+ (of $ran)}:"
  local name
  while IFS= read -r name; do
    [ -f "$log" ] || { echo "?	$name"; continue; }
    awk -v name="$name" '
      { line = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", line) }
      line == name && $0 != line { inside = 1; next }
      inside && /: Skipped$/ { getline reason; print reason "\t" name; found = 1; exit }
      inside && index($0, "\"" name "\" end time:") == 1 { exit }
      END { if (!found) print "(no reason given)\t" name }' "$log"
  done <<<"$names" | sort | awk -F '\t' '
    $1 != reason { if (n) print "  " n " x " reason ":" list; reason = $1; n = 0; list = "" }
    { n++; list = list " " $2 }
    END { print "  " n " x " reason ":" list }'
  if [ "${CI:-}" = true ]; then
    echo "In CI no test may be skipped: the machine has every package and service the tests need." >&2
    return 1
  fi
  return 0
}

# xelo_tree_writes ROOT BUILD-FOLDER MARKER: fails, naming them, when files newer than MARKER
# appeared in the source tree (untracked files outside build/) or in the build folder the tests
# ran from while they ran: tests write only into their own temporary folders. What the build,
# the test scripts and CTest themselves keep in the build folder is not counted (objects,
# programs, CMake's and Ninja's files, build logs, CTest's records, the whole runs' logs).
xelo_tree_writes() {
  local root=$1 build=$2 marker=$3 found=""
  if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    local file
    while IFS= read -r -d '' file; do
      case $file in build/* | build-*/* | */__pycache__/* | __pycache__/*) continue ;; esac
      [ "$root/$file" -nt "$marker" ] && found+="$root/$file"$'\n'
    done < <(git -C "$root" ls-files -z --others -- . ':(exclude)build' ':(exclude)build-*')
  fi
  found+=$(find "$build" \( -path "$build/Testing" -o -path "$build/whole-logs" -o -name CMakeFiles \) -prune \
    -o -type f -newer "$marker" ! -perm -u+x ! -name '*.o' ! -name '*.a' ! -name '*.d' ! -name '*.so' \
    ! -name '*.cmake' ! -name '.ninja_*' ! -name build.ninja ! -name CMakeCache.txt \
    ! -name build-output.txt ! -name test-programs.txt ! -name install_manifest.txt -print 2>/dev/null || true)
  if [ -z "$found" ]; then
    echo "the tests wrote nothing into the source tree or the build folder"
    return 0
  fi
  echo "Files the tests wrote into the source tree or the build folder (they belong in the test's" >&2
  echo "own folder: testFolder() or testOutputFolder() of tests/support/test_output.h):" >&2
  echo "$found" | head -50 >&2
  return 1
}
