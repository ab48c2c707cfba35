#!/usr/bin/env bash
# IsDisplayPoweredOff against a real server without DPMS (Xvfb): "on", with
# no error and no Xlib warning; then, with libXext's DPMS calls played by a
# preloaded fake, the server states that matter.
#
#   dpms_test.sh PROBE FAKE_LIBRARY
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

probe=$1
fake=$2
scratch=$(make_scratch)
start_xvfb "$scratch" 320x240

out=$("$probe" 2>"$scratch/probe.err") || fail "the probe failed: $(cat "$scratch/probe.err")"
[ "$out" = on ] || fail "a server without DPMS reads as '$out'"
[ ! -s "$scratch/probe.err" ] || fail "the probe printed on stderr: $(cat "$scratch/probe.err")"

# extension capable info enabled level (0 on, 1 standby, 2 suspend, 3 off) -> expected
cases=(
  "1 1 1 1 0 on"
  "1 1 1 1 1 off"
  "1 1 1 1 2 off"
  "1 1 1 1 3 off"
  "1 1 1 0 3 on"
  "1 0 1 1 3 on"
  "1 1 0 1 3 on"
  "0 1 1 1 3 on"
)
for c in "${cases[@]}"; do
  state=${c% *}
  expected=${c##* }
  out=$(FAKE_DPMS=$state LD_PRELOAD=$fake "$probe") || fail "the probe failed for DPMS state '$state'"
  [ "$out" = "$expected" ] || fail "DPMS state '$state' reads as '$out', not '$expected'"
done
echo "PASS"
