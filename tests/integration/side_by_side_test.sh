#!/usr/bin/env bash
# Two instances side by side, one per monitor, each drawing into a window made
# for its monitor (as the daemon does, one passed by -window-id, one by
# XSCREENSAVER_WINDOW), run independently: each draws the whole picture
# centred on its own monitor, and ending one leaves the other drawing.
#
#   side_by_side_test.sh KORVELLA COLOURS_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

program=$1
colours=$2
need xev xwd xrandr

scratch=$(make_scratch)
mkdir -p "$scratch/home"
start_xvfb "$scratch" 1600x600
# Two 800x600 monitors on one X screen (about 96 dpi).
xrandr --setmonitor left 800/211x600/158+0+0 none || fail "xrandr cannot set the left monitor"
xrandr --setmonitor right 800/211x600/158+800+0 none || fail "xrandr cannot set the right monitor"
[ "$(xrandr --listactivemonitors | grep -c -E ' (left|right) ')" -eq 2 ] ||
  fail "the monitors did not take: $(xrandr --listactivemonitors)"

# One window over each monitor. xev only makes and maps the window here; it
# asks for structure events alone, leaving input to whoever wants it.
make_window() {
  local name=$1 geometry=$2
  xev -geometry "$geometry" -bw 0 -name "$name" -event structure >"$scratch/$name.xev" 2>&1 &
  cleanup_pids+=($!)
  wait_until 30 grep -q '^Outer window is 0x' "$scratch/$name.xev" ||
    fail "xev made no window: $(cat "$scratch/$name.xev")"
  sed -n 's/^Outer window is \(0x[0-9a-f]*\).*/\1/p' "$scratch/$name.xev"
}
left=$(make_window left 800x600+0+0)
right=$(make_window right 800x600+800+0)

on_failure() {
  local f
  for f in "$scratch"/*.err; do echo "--- $f"; cat "$f"; done
}

run=(env -i HOME="$scratch/home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin)
"${run[@]}" "$program" -window-id "$((left))" >"$scratch/left.out" 2>"$scratch/left.err" &
left_pid=$!
cleanup_pids+=("$left_pid")
"${run[@]}" XSCREENSAVER_WINDOW="$right" "$program" --root >"$scratch/right.out" 2>"$scratch/right.err" &
right_pid=$!
cleanup_pids+=("$right_pid")

# The halves of each window, below the rate text and the inner window xev
# puts at the top left. A picture centred on the whole X screen instead of
# its monitor leaves one half of each window black.
left_halves=("0 70 400 530" "400 70 400 530")
right_halves=("800 70 400 530" "1200 70 400 530")
right_region=(800 70 800 530)

# draws NAME PID x y w h: the region holds fireworks and has changed since
# the last call that saw fireworks there.
declare -A last_hash
draws() {
  local name=$1 pid=$2
  shift 2
  alive "$pid" || fail "the $name instance ended on its own"
  local stats hash
  stats=$(shot_stats "$colours" "$@") || return 1
  [ "$(coloured_of "$stats")" -ge 40 ] || return 1
  hash=$(hash_of "$stats")
  [ -n "${last_hash[$name]:-}" ] && [ "${last_hash[$name]}" != "$hash" ] && { last_hash[$name]=$hash; return 0; }
  last_hash[$name]=$hash
  return 1
}
for half in "${left_halves[@]}"; do
  # shellcheck disable=SC2086
  wait_until 120 draws "left $half" "$left_pid" $half ||
    fail "the left instance shows no moving fireworks in $half within 120 s"
done
for half in "${right_halves[@]}"; do
  # shellcheck disable=SC2086
  wait_until 120 draws "right $half" "$right_pid" $half ||
    fail "the right instance shows no moving fireworks in $half within 120 s"
done
echo "both instances draw over the whole of their monitors"

kill -TERM "$left_pid"
wait_until 5 gone "$left_pid" || fail "the left instance still runs 5 s after SIGTERM"
status=0
wait "$left_pid" || status=$?
[ "$status" -eq 143 ] || fail "the left instance ended with status $status after SIGTERM, not by the signal (143)"

alive "$right_pid" || fail "ending the left instance ended the right one too"
unset 'last_hash[right]'
wait_until 60 draws right "$right_pid" "${right_region[@]}" ||
  fail "the right instance stopped drawing when the left one ended"
echo "the right instance goes on drawing"

if grep -n -E 'X Error|BadWindow|BadDrawable|BadMatch|BadAccess|GLXBad|failed request' "$scratch"/*.err; then
  fail "an X error was reported"
fi
echo "PASS"
