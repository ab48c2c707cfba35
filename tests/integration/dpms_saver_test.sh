#!/usr/bin/env bash
# The saver stops drawing while the monitor is powered down: with the
# server's power state played by the preloaded DPMS fake and the swaps
# counted by a preloaded counter, a powered-down monitor gets no frames and a
# mostly sleeping program that still ends promptly on SIGTERM, and drawing
# resumes when the monitor comes back on.
#
#   dpms_saver_test.sh KORVELLA FAKE_DPMS SWAP_COUNTER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

program=$1
fake=$2
counter=$3
scratch=$(make_scratch)
mkdir -p "$scratch/home"
start_xvfb "$scratch" 640x480

state=$scratch/dpms
swaps=$scratch/swaps
# extension capable info enabled level: level 0 is on, 3 is off.
power() {
  local level=$1
  echo "1 1 1 1 $level" >"$state.new"
  mv "$state.new" "$state"
}
swap_count() { if [ -s "$swaps" ]; then tr -d ' \n' <"$swaps"; else echo 0; fi; }
cpu_ticks() { sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }

on_failure() { echo "--- korvella stderr"; cat "$scratch/korvella.err"; }

power 0
env -i HOME="$scratch/home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin \
  FAKE_DPMS_FILE="$state" SWAP_COUNT_FILE="$swaps" LD_PRELOAD="$fake $counter" \
  "$program" --root >"$scratch/korvella.out" 2>"$scratch/korvella.err" &
pid=$!
cleanup_pids+=("$pid")

drawing() {
  alive "$pid" || fail "korvella ended on its own"
  [ "$(swap_count)" -gt "$1" ]
}
wait_until 60 drawing 0 || fail "no frame swapped within 60 s with the monitor on"
echo "drawing: $(swap_count) swaps"

# The state is looked at about once a second: give it two, then nothing more
# may be swapped, and the program sleeps rather than polls.
power 3
sleep 2
before=$(swap_count)
ticks=$(cpu_ticks "$pid")
sleep 3
after=$(swap_count)
used=$(($(cpu_ticks "$pid") - ticks))
hz=$(getconf CLK_TCK)
echo "powered off: $before then $after swaps; $((used * 1000 / hz)) ms of CPU in 3 s"
[ "$after" -eq "$before" ] || fail "$((after - before)) frames swapped in 3 s with the monitor off"
[ $((used * 1000 / hz)) -lt 500 ] || fail "korvella used $((used * 1000 / hz)) ms of CPU in 3 s with the monitor off"

power 0
wait_until 10 drawing "$after" || fail "drawing did not resume within 10 s of the monitor coming back on"
echo "resumed: $(swap_count) swaps"

# Still prompt to stop while dark.
power 3
sleep 2
start=$(now_ms)
kill -TERM "$pid"
wait_until 2 gone "$pid" || fail "korvella still runs 2 s after SIGTERM with the monitor off"
echo "ended $(($(now_ms) - start)) ms after SIGTERM"
status=0
wait "$pid" || status=$?
[ "$status" -eq 143 ] || fail "korvella ended with status $status after SIGTERM, not by the signal (143)"
if grep -n -E 'X Error|BadWindow|BadDrawable|GLXBad|failed request' "$scratch/korvella.err"; then
  fail "an X error was reported"
fi
echo "PASS"
