#!/usr/bin/env bash
# The real saver full screen at 1024x768 on the two Linux display hosts, side
# by side: korvella on Xvfb and korvella-wayland on a headless sway (run as
# the tests' unprivileged user when started as root, since sway refuses
# root), interleaved RUNS times (3) for SECONDS each (10), at MID and MAXIMUM
# (DETAILS="2 4"), landscape off and on (LANDS="0 1"). Prints a Markdown
# table of frames per second, the median of the runs, counted at the buffer
# swap by a preloaded counter.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
runs=${RUNS:-3}
seconds=${SECONDS_EACH:-10}
details=${DETAILS:-2 4}
lands=${LANDS:-0 1}
x11=$build/platform/x11/korvella
wayland=$build/platform/wayland/korvella-wayland
glx_counter=$build/tests/integration/libkorvella_swap_counter.so
egl_counter=$build/tests/wayland/libkorvella_egl_swap_counter.so
for f in "$x11" "$wayland" "$glx_counter" "$egl_counter"; do
  [ -e "$f" ] || { echo "bench-hosts.sh: $f is missing; build first (scripts/build.sh)" >&2; exit 2; }
done

work=$(mktemp -d /tmp/korvella-bench-XXXXXX)
chmod 0700 "$work"
as=()
if [ "$(id -u)" -eq 0 ]; then
  id korvella-test >/dev/null 2>&1 || useradd -M -r -s /usr/sbin/nologin -d /nonexistent korvella-test
  chown korvella-test: "$work"
  as=(setpriv --reuid=korvella-test --regid=korvella-test --init-groups)
fi
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start "$work" 1024x768
pids+=("$XVFB_PID")
printf 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n' >"$work/sway.conf"
"${as[@]}" env -i XDG_RUNTIME_DIR="$work" PATH=/usr/bin:/bin HOME="$work" WLR_BACKENDS=headless \
  WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$work/sway.conf" >"$work/sway.log" 2>&1 &
pids+=($!)
socket=$(sway_socket "$work") || { echo "bench-hosts.sh: sway did not start: $(cat "$work/sway.log")" >&2; exit 1; }

fps() {  # fps HOST DETAIL LAND: frames per second of one run
  local host=$1 detail=$2 land=$3 flag=--no-landscape pid before after
  local count=$work/count-$host
  [ "$land" = 1 ] && flag=--landscape
  rm -f "$count"
  if [ "$host" = x11 ]; then
    SWAP_COUNT_FILE=$count LD_PRELOAD=$glx_counter XDG_CONFIG_HOME=$work/x11-config \
      "$x11" /s --detail "$detail" "$flag" 2>>"$work/x11.err" &
  else
    "${as[@]}" env -i XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY="$socket" PATH=/usr/bin:/bin HOME="$work" \
      XDG_CONFIG_HOME="$work/wl-config" SWAP_COUNT_FILE="$count" LD_PRELOAD="$egl_counter" \
      "$wayland" /s --detail "$detail" "$flag" 2>>"$work/wayland.err" &
  fi
  pid=$!
  # Start-up (the scene, the first frames) is not the frame rate.
  sleep 3
  before=$(cat "$count" 2>/dev/null || echo 0)
  sleep "$seconds"
  after=$(cat "$count" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$before" -v b="$after" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) / s }'
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "| detail | landscape | korvella on Xvfb, fps | korvella-wayland on headless sway, fps | runs (X11 / Wayland) |"
echo "|---|---|---|---|---|"
names=(x LOW MID HIGH MAXIMUM)
for land in $lands; do
  for detail in $details; do
    xs=() ws=()
    for _ in $(seq "$runs"); do
      xs+=("$(fps x11 "$detail" "$land")")
      ws+=("$(fps wayland "$detail" "$land")")
    done
    printf '| %s | %s | %s | %s | %s / %s |\n' "${names[$detail]}" "$([ "$land" = 1 ] && echo on || echo off)" \
      "$(echo "${xs[*]}" | median)" "$(echo "${ws[*]}" | median)" "${xs[*]}" "${ws[*]}"
  done
done
