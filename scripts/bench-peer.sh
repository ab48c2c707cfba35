#!/usr/bin/env bash
# The X11 host side by side with another firework screen saver (rss-glx's
# skyrocket) and with glxgears, llvmpipe's own floor: each full screen on a
# 1024x768 Xvfb, pinned to CORES (12,13) with as many rasteriser threads,
# for SECONDS_EACH (30) after a start of 5 s, in ROUNDS (3) interleaved
# rounds. Frames are counted, and timed, at the buffer swap by a preloaded
# counter; peak resident is the process's high-water mark at the end.
# Prints a Markdown table. Needs the packages rss-glx and mesa-utils, which
# only this script uses.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
rounds=${ROUNDS:-3}
seconds=${SECONDS_EACH:-30}
cores=${CORES:-12,13}
x11=$build/platform/x11/korvella
counter=$build/tests/integration/libkorvella_swap_counter.so
peer=${PEER:-/usr/libexec/xscreensaver/skyrocket}
for f in "$x11" "$counter"; do
  [ -e "$f" ] || { echo "bench-peer.sh: $f is missing; build first (scripts/build.sh)" >&2; exit 2; }
done
[ -x "$peer" ] || { echo "bench-peer.sh: no $peer (apt-get install rss-glx)" >&2; exit 2; }
command -v glxgears >/dev/null || { echo "bench-peer.sh: no glxgears (apt-get install mesa-utils)" >&2; exit 2; }
threads=$(awk -F, '{ n = 0; for (i = 1; i <= NF; i++) { split($i, r, "-"); n += (r[2] == "" ? 1 : r[2] - r[1] + 1) } print n }' <<<"$cores")

work=$(mktemp -d /tmp/korvella-peer-XXXXXX)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
xvfb_start "$work" 1024x768

names=(MID HIGH MAXIMUM "MAXIMUM + landscape" "the peer" "glxgears")
start() {  # start INDEX: one program of the list in the background; sets pid
  local run=(taskset -c "$cores" env LP_NUM_THREADS="$threads" SWAP_COUNT_FILE="$work/count"
             SWAP_TIMES_FILE="$work/times" LD_PRELOAD="$counter" XDG_CONFIG_HOME="$work/config")
  case $1 in
    0) "${run[@]}" "$x11" /s --detail 2 --no-landscape & ;;
    1) "${run[@]}" "$x11" /s --detail 3 --no-landscape & ;;
    2) "${run[@]}" "$x11" /s --detail 4 --no-landscape & ;;
    3) "${run[@]}" "$x11" /s --detail 4 --landscape & ;;
    # Without --vsync 0 the peer asks Xvfb for a swap interval and dies of an X error.
    4) "${run[@]}" "$peer" --root --vsync 0 & ;;
    5) "${run[@]}" glxgears -fullscreen >/dev/null & ;;
  esac
  pid=$!
}
swaps() { cat "$work/count" 2>/dev/null | tr -d ' ' || echo 0; }

declare -A fps p90 rss
for round in $(seq "$rounds"); do
  for i in "${!names[@]}"; do
    rm -f "$work/count" "$work/times"
    start "$i" 2>>"$work/errors"
    sleep 5
    before=$(swaps)
    sleep "$seconds"
    after=$(swaps)
    # The high-water mark of the program itself (taskset and env exec it).
    hwm=$(awk '/^VmHWM/ {printf "%.0f", $2 / 1024}' "/proc/$pid/status" 2>/dev/null || echo 0)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    pid=
    fps[$i]="${fps[$i]:-} $(awk -v a="$before" -v b="${after:-0}" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) / s }')"
    # The 90th percentile of the frame intervals inside the measured span.
    p90[$i]="${p90[$i]:-} $(awk -v a="$before" -v b="${after:-0}" 'NR > a + 1 && NR <= b { printf "%.3f\n", ($1 - last) / 1e6 } { last = $1 }' \
      "$work/times" 2>/dev/null | sort -g | awk '{ v[NR] = $1 } END { k = int(0.9 * NR + 0.999999); printf "%.1f", (NR ? v[k < 1 ? 1 : k] : 0) }')"
    rss[$i]="${rss[$i]:-} $hwm"
  done
done

median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
range() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%s-%s", lo, hi }'; }
echo "$rounds rounds of $seconds s, cores $cores, LP_NUM_THREADS=$threads, Xvfb 1024x768"
echo "| | fps per round | ratio to the peer, median of the rounds (lowest to highest) | p90 ms per round | peak resident MB |"
echo "|---|---|---|---|---|"
peer_fps=(${fps[4]})
for i in "${!names[@]}"; do
  ours=(${fps[$i]})
  ratios=
  if [ "$i" -le 3 ]; then
    for k in "${!ours[@]}"; do ratios="$ratios $(awk -v a="${ours[$k]}" -v b="${peer_fps[$k]:-0}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"; done
    ratio="$(median <<<"$ratios")x ($(range <<<"$ratios" | sed 's/-/ to /'))"
  else
    ratio=
  fi
  echo "| ${names[$i]} |${fps[$i]} | $ratio |${p90[$i]} | $(range <<<"${rss[$i]}") |"
done
