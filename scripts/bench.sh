#!/usr/bin/env bash
# Whole-frame figures of the real saver on the headless host: every detail
# level, landscape off and on, 60 s of simulated time (5000 frames of 12 ms)
# at 1024x768. Prints a Markdown table: the real times, then the driver's
# counts per frame (fragments shaded, pixels written, vertices, primitives),
# which the same settings always make the same whatever the machine's load.
#
#   bash scripts/bench.sh                  the table
#   bash scripts/bench.sh --against REV    builds REV in a temporary worktree
#       and runs both builds interleaved, RUNS times each (3), printing the
#       medians of both and their ratios (this build / REV)
#   bash scripts/bench.sh --identical      runs every setting with and without
#       the draw shortcuts and compares every frame byte for byte (3000 frames)
#   bash scripts/bench.sh --shares         each kind of drawing's share of the
#       frame: the frame median without it against the frame median with all,
#       and its share of the fragments shaded over the run (counted, exact)
#
# FRAMES=N shortens a run; DETAILS="2 4" and LANDS="1" choose the settings;
# CORES=0,1 runs on those cores only, with as many rasteriser threads.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
[ -x "$render" ] || bash "$top/scripts/build.sh" >/dev/null
mode=table
against=
case "${1:-}" in
  --against) mode=against; against=${2:?--against needs a revision} ;;
  --identical) mode=identical ;;
  --shares) mode=shares ;;
  "") ;;
  *) echo "bench.sh: unknown option '$1' (see the top of scripts/bench.sh)" >&2; exit 2 ;;
esac
default_frames=5000
[ "$mode" = identical ] && default_frames=3000
frames=${FRAMES:-$default_frames}
details=${DETAILS:-1 2 3 4}
lands=${LANDS:-0 1}
runs=${RUNS:-3}
work=$(mktemp -d)
other=
cleanup() {
  if [ -n "$other" ]; then git -C "$top" worktree remove --force "$other" >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

pin=()
if [ -n "${CORES:-}" ]; then
  pin=(taskset -c "$CORES")
  LP_NUM_THREADS=$(awk -F, '{ n = 0; for (i = 1; i <= NF; i++) { split($i, r, "-"); n += (r[2] == "" ? 1 : r[2] - r[1] + 1) } print n }' <<<"$CORES")
  export LP_NUM_THREADS
fi

field() {  # field NAME KIND(median|p90) FILE
  awk -v name="$1" -v kind="$2" '
    index($0, name) == 1 { for (i = 1; i <= NF; i++) if ($i == kind) { print $(i + 1); exit } }' "$3"
}
resident() { awk '/^peak resident/ {print $3}' "$1"; }
count() {  # count NAME KIND(median|p90|total) FILE: in thousands
  awk -v name="$1" -v kind="$2" '
    index($0, name) == 1 { for (i = 1; i <= NF; i++) if ($i == kind) { printf "%.1f", $(i + 1) / 1000; exit } }' "$3"
}
median() { tr ' ' '\n' | sed '/^$/d' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

settings() {  # settings DETAIL LAND: a settings folder
  local dir=$work/config$1$2
  mkdir -p "$dir"
  printf '[param]\ndetail=%d\nhalf=0\ngamma=10\nland=%d\n' "$1" "$2" > "$dir/Kvconfig.ini"
  echo "$dir"
}
onoff() { [ "$1" = 1 ] && echo on || echo off; }

case $mode in
table)
  echo "| detail | landscape | frame median / p90 ms | update median / p90 ms | draw median / p90 ms | rest median / p90 ms | peak particles | peak resident | fragments median / p90 k | pixels written median / p90 k | vertices median / p90 k | primitives median / p90 k |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|---|"
  for land in $lands; do
    for detail in $details; do
      out=$work/bench$detail$land.txt
      "${pin[@]}" "$render" --config "$(settings "$detail" "$land")" --frames "$frames" --bench > "$out"
      printf '| %s | %s | %s / %s | %s / %s | %s / %s | %s / %s | %s | %s MiB | %s / %s | %s / %s | %s / %s | %s / %s |\n' \
        "$detail" "$(onoff "$land")" \
        "$(field frame median "$out")" "$(field frame p90 "$out")" \
        "$(field 'particle update' median "$out")" "$(field 'particle update' p90 "$out")" \
        "$(field 'particle draw' median "$out")" "$(field 'particle draw' p90 "$out")" \
        "$(field rest median "$out")" "$(field rest p90 "$out")" \
        "$(awk '/^peak particles/ {print $3}' "$out")" "$(resident "$out")" \
        "$(count fragments median "$out")" "$(count fragments p90 "$out")" \
        "$(count 'pixels written' median "$out")" "$(count 'pixels written' p90 "$out")" \
        "$(count vertices median "$out")" "$(count vertices p90 "$out")" \
        "$(count primitives median "$out")" "$(count primitives p90 "$out")"
    done
  done
  ;;
against)
  other=$work/against
  git -C "$top" worktree add --detach "$other" "$against" >/dev/null 2>&1
  echo "building $against ..." >&2
  KORVELLA_BUILD=$other/build bash "$other/scripts/build.sh" >/dev/null
  theirs=$(render_tool "$other/build")
  echo "$runs interleaved runs of $frames frames each; ratio = this build / $against"
  echo "| detail | landscape | frame median ms (this / $against) | ratio | frame p90 ms | ratio | peak resident MiB | ratio | fragments per run, millions | ratio |"
  echo "|---|---|---|---|---|---|---|---|---|---|"
  for land in $lands; do
    for detail in $details; do
      config=$(settings "$detail" "$land")
      for side in ours theirs; do eval "${side}_med= ${side}_p90= ${side}_rss="; done
      for run in $(seq "$runs"); do
        for side in ours theirs; do
          binary=$render
          [ $side = theirs ] && binary=$theirs
          out=$work/$side$detail$land$run.txt
          "${pin[@]}" "$binary" --config "$config" --frames "$frames" --bench > "$out"
          eval "${side}_med=\"\$${side}_med $(field frame median "$out")\""
          eval "${side}_p90=\"\$${side}_p90 $(field frame p90 "$out")\""
          eval "${side}_rss=\"\$${side}_rss $(resident "$out")\""
          # The same every run; an older build without counts gives 0.
          eval "${side}_frag=$(count fragments total "$out" | awk '{ printf "%.1f", $1 / 1000 }')"
        done
      done
      om=$(median <<<"$ours_med"); tm=$(median <<<"$theirs_med")
      op=$(median <<<"$ours_p90"); tp=$(median <<<"$theirs_p90")
      orss=$(tr ' ' '\n' <<<"$ours_rss" | sort -g | tail -1); trss=$(tr ' ' '\n' <<<"$theirs_rss" | sort -g | tail -1)
      printf '| %s | %s | %s / %s | %s | %s / %s | %s | %s / %s | %s | %s / %s | %s |\n' "$detail" "$(onoff "$land")" \
        "$om" "$tm" "$(ratio "$om" "$tm")" "$op" "$tp" "$(ratio "$op" "$tp")" "$orss" "$trss" "$(ratio "$orss" "$trss")" \
        "${ours_frag:-0}" "${theirs_frag:-0}" "$(ratio "${ours_frag:-0}" "${theirs_frag:-0}")"
    done
  done
  ;;
identical)
  status=0
  for land in $lands; do
    for detail in $details; do
      config=$(settings "$detail" "$land")
      if cmp -s <("${pin[@]}" "$render" --config "$config" --frames "$frames" --raw-frames - \
                    --without-skipping --without-early-flush --without-dark-lights --without-flare-grouping \
                    --without-state-sorting --without-flare-limits) \
                <("${pin[@]}" "$render" --config "$config" --frames "$frames" --raw-frames -); then
        echo "detail $detail, landscape $(onoff "$land"): $frames frames identical"
      else
        echo "detail $detail, landscape $(onoff "$land"): frames differ"
        status=1
      fi
    done
  done
  exit $status
  ;;
shares)
  kinds="landscape glow-strips halos flares rate-text"
  echo "Frame median ms without each kind of drawing, and that kind's share of the whole frame"
  echo "| detail | landscape | all | $(sed 's/ / | /g' <<<"$kinds") |"
  echo "|---|---|---|$(for k in $kinds; do printf -- '---|'; done)"
  counted=""
  for land in $lands; do
    for detail in $details; do
      config=$(settings "$detail" "$land")
      all=
      declare -A without=() fragments=()
      for run in $(seq "$runs"); do
        for kind in all $kinds; do
          out=$work/share$kind.txt
          extra=()
          [ $kind != all ] && extra=(--leave-out "$kind")
          "${pin[@]}" "$render" --config "$config" --frames "$frames" --bench "${extra[@]}" > "$out"
          if [ $kind = all ]; then all="$all $(field frame median "$out")"; else without[$kind]="${without[$kind]:-} $(field frame median "$out")"; fi
          fragments[$kind]=$(count fragments total "$out")  # the same every run
        done
      done
      whole=$(median <<<"$all")
      row="| $detail | $(onoff "$land") | $whole |"
      for kind in $kinds; do
        if [ "$land" = 0 ] && [ "$kind" = landscape ]; then row="$row - |"; continue; fi
        w=$(median <<<"${without[$kind]}")
        row="$row $(awk -v a="$whole" -v w="$w" 'BEGIN { printf "%.1f%%", (a > 0 ? 100 * (a - w) / a : 0) }') |"
      done
      echo "$row"
      crow="| $detail | $(onoff "$land") | $(awk -v f="${fragments[all]}" 'BEGIN { printf "%.1f", f / 1000 }') |"
      for kind in $kinds; do
        if [ "$land" = 0 ] && [ "$kind" = landscape ]; then crow="$crow - |"; continue; fi
        crow="$crow $(awk -v a="${fragments[all]}" -v w="${fragments[$kind]}" 'BEGIN { printf "%.1f%%", (a > 0 ? 100 * (a - w) / a : 0) }') |"
      done
      counted="$counted$crow"$'\n'
    done
  done
  echo
  echo "Fragments shaded over the run without each kind of drawing: that kind's share of all (counted)"
  echo "| detail | landscape | all, millions | $(sed 's/ / | /g' <<<"$kinds") |"
  echo "|---|---|---|$(for k in $kinds; do printf -- '---|'; done)"
  printf '%s' "$counted"
  ;;
esac
