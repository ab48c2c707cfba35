#!/usr/bin/env bash
# korvella-wayland /s on a headless sway with 1, 2 and 3 outputs of
# 1024x768 (OUTPUTS="1 2 3"), pinned to two cores (CORES=0,1, llvmpipe with
# as many threads) at MID (DETAIL=2): after 3 s of start-up, for SECONDS_EACH
# (10) seconds, the frames per second of each show (counted at the buffer
# swap by a preloaded counter, one count per process), the resident memory
# of the parent and of each show, and the CPU time of them all. sway itself
# runs unpinned. Prints a Markdown table.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
seconds=${SECONDS_EACH:-10}
cores=${CORES:-0,1}
detail=${DETAIL:-2}
counts=${OUTPUTS:-1 2 3}
wayland=$build/platform/wayland/korvella-wayland
egl_counter=$build/tests/wayland/libkorvella_egl_swap_counter.so
for f in "$wayland" "$egl_counter"; do
  [ -e "$f" ] || { echo "bench-outputs.sh: $f is missing; build first (scripts/build.sh)" >&2; exit 2; }
done
threads=$(echo "$cores" | tr ',' '\n' | wc -l)
tick=$(getconf CLK_TCK)
as=()
if [ "$(id -u)" -eq 0 ]; then
  id korvella-test >/dev/null 2>&1 || useradd -M -r -s /usr/sbin/nologin -d /nonexistent korvella-test
  as=(setpriv --reuid=korvella-test --regid=korvella-test --init-groups)
fi
pids=()
work=
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
  [ -z "$work" ] || rm -rf "$work"
}
trap cleanup EXIT
rss_kb() { awk '/^VmRSS/ { print $2 }' "/proc/$1/status" 2>/dev/null || echo 0; }
cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
echo "| outputs | fps of each show | resident MB: parent / each show | CPU of them all, % of one core |"
echo "|---|---|---|---|"
for n in $counts; do
  work=$(mktemp -d /tmp/korvella-bench-XXXXXX)
  chmod 0700 "$work"
  [ "$(id -u)" -ne 0 ] || chown korvella-test: "$work"
  {
    echo "xwayland disable"
    for i in $(seq "$n"); do echo "output HEADLESS-$i resolution 1024x768 position $(((i - 1) * 1024)) 0"; done
  } >"$work/sway.conf"
  "${as[@]}" env -i XDG_RUNTIME_DIR="$work" PATH=/usr/bin:/bin HOME="$work" WLR_BACKENDS=headless \
    WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 WLR_HEADLESS_OUTPUTS="$n" sway -c "$work/sway.conf" \
    >"$work/sway.log" 2>&1 &
  pids+=($!)
  socket=$(sway_socket "$work") || { echo "bench-outputs.sh: sway did not start: $(cat "$work/sway.log")" >&2; exit 1; }
  "${as[@]}" env -i XDG_RUNTIME_DIR="$work" WAYLAND_DISPLAY="$socket" PATH=/usr/bin:/bin HOME="$work" \
    XDG_CONFIG_HOME="$work/config" SWAP_COUNT_FILE="$work/count" SWAP_COUNT_EACH=1 LD_PRELOAD="$egl_counter" \
    LP_NUM_THREADS="$threads" taskset -c "$cores" "$wayland" /s --detail "$detail" 2>>"$work/wayland.err" &
  parent=$!
  pids+=("$parent")
  sleep 3
  shows=$(cat "/proc/$parent/task/$parent/children" 2>/dev/null || true)
  declare -A before=()
  ticks_before=$(cpu_ticks "$parent")
  for s in $shows; do
    before[$s]=$(cat "$work/count.$s" 2>/dev/null || echo 0)
    ticks_before=$((ticks_before + $(cpu_ticks "$s")))
  done
  sleep "$seconds"
  rates=() mems=() ticks_after=$(cpu_ticks "$parent")
  for s in $shows; do
    after=$(cat "$work/count.$s" 2>/dev/null || echo 0)
    rates+=("$(awk -v a="${before[$s]}" -v b="$after" -v t="$seconds" 'BEGIN { printf "%.1f", (b - a) / t }')")
    mems+=("$(awk -v k="$(rss_kb "$s")" 'BEGIN { printf "%.0f", k / 1024 }')")
    ticks_after=$((ticks_after + $(cpu_ticks "$s")))
  done
  unset before
  printf '| %s | %s | %s / %s | %s |\n' "$n" "${rates[*]}" \
    "$(awk -v k="$(rss_kb "$parent")" 'BEGIN { printf "%.0f", k / 1024 }')" "${mems[*]}" \
    "$(awk -v a="$ticks_before" -v b="$ticks_after" -v t="$seconds" -v h="$tick" 'BEGIN { printf "%.0f", 100 * (b - a) / h / t }')"
  cleanup
  work=
done
