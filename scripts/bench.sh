#!/usr/bin/env bash
# Whole-frame figures of the real saver on the headless host: every detail
# level, landscape off and on, 60 s of simulated time (5000 frames of 12 ms)
# at 1024x768. Prints a Markdown table; FRAMES=N shortens the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELLA_BUILD:-$top/build}
render=$build/platform/headless/korvella-render
[ -x "$render" ] || bash "$top/scripts/build.sh" >/dev/null
frames=${FRAMES:-5000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() {  # field NAME KIND(median|p90) FILE
  awk -v name="$1" -v kind="$2" '
    index($0, name) == 1 { for (i = 1; i <= NF; i++) if ($i == kind) { print $(i + 1); exit } }' "$3"
}

echo "| detail | landscape | frame median / p90 ms | update median / p90 ms | draw median / p90 ms | rest median / p90 ms | peak particles | peak resident |"
echo "|---|---|---|---|---|---|---|---|"
for land in 0 1; do
  for detail in 1 2 3 4; do
    mkdir -p "$work/$detail$land"
    printf '[param]\ndetail=%d\nhalf=0\ngamma=10\nland=%d\n' "$detail" "$land" > "$work/$detail$land/Kvconfig.ini"
    out=$work/$detail$land/bench.txt
    "$render" --config "$work/$detail$land" --frames "$frames" --bench > "$out"
    printf '| %s | %s | %s / %s | %s / %s | %s / %s | %s / %s | %s | %s MiB |\n' \
      "$detail" "$([ $land = 1 ] && echo on || echo off)" \
      "$(field frame median "$out")" "$(field frame p90 "$out")" \
      "$(field 'particle update' median "$out")" "$(field 'particle update' p90 "$out")" \
      "$(field 'particle draw' median "$out")" "$(field 'particle draw' p90 "$out")" \
      "$(field rest median "$out")" "$(field rest p90 "$out")" \
      "$(awk '/^peak particles/ {print $3}' "$out")" "$(awk '/^peak resident/ {print $3}' "$out")"
  done
done
