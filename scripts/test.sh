#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then the sanitizer
# build's tests (scripts/sanitize.sh) and the Windows build's under wine
# (scripts/test-windows.sh).
#
# On two cores the Linux tests leave a third of the processor idle while
# they wait on compositors, servers and real-time shows: the Windows and
# sanitizer builds run beside them at the lowest priority, so that they take
# only what the tests leave, and the sanitizer's tests (no clocks, no
# displays) beside the wine tests, which mostly wait. Each part's output
# follows the part before it whole.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bash "$top/scripts/deps.sh" --test
bash "$top/scripts/build.sh"

logs=$(mktemp -d)
windows_pid= san_pid=
cleanup() {
  # Each background part leads a session and process group of its own: end
  # the group whole, by its id.
  for pid in $windows_pid $san_pid; do kill -- -"$pid" 2>/dev/null || true; done
  rm -rf "$logs"
}
trap cleanup EXIT
# part NAME COMMAND...: runs COMMAND at the lowest priority in a session of
# its own, its output to $logs/NAME, and its status to $logs/NAME.status.
# Where the kernel groups each session's processes for a fair share of the
# processor, nice alone would rank them only within the new session's
# group: the group itself is given the lowest priority too.
part() {
  local name=$1
  shift
  setsid bash -c '{ echo 19 >/proc/self/autogroup; } 2>/dev/null
    nice -n 19 "$@" >"$0.out" 2>&1; echo $? >"$0.status"' "$logs/$name" "$@" &
}
# finish NAME PID: waits for a part, prints its output, fails when it did.
finish() {
  wait "$2" || true
  cat "$logs/$1.out"
  [ "$(cat "$logs/$1.status" 2>/dev/null)" = 0 ] || { echo "$1 failed" >&2; exit 1; }
}

part windows-build bash "$top/scripts/build-windows.sh"
windows_pid=$!
# The sanitizer build follows the Windows build, which the wine tests need
# first; its tests wait for the Linux tests' end: under the Linux tests'
# load their share of the cores could run past their timeouts.
part sanitize bash -c 'until [ -e "$1/windows-build.status" ]; do sleep 1; done
  bash "$0/scripts/sanitize.sh" --build-only && until [ -e "$1/linux-tests-done" ]; do sleep 1; done &&
  bash "$0/scripts/sanitize.sh"' "$top" "$logs"
san_pid=$!

(cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 600)
touch "$logs/linux-tests-done"

# The Windows screen saver, cross-built and tested under wine.
finish windows-build "$windows_pid"
windows_pid=
bash "$top/scripts/test-windows.sh"
finish sanitize "$san_pid"
san_pid=
