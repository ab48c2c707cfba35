#!/usr/bin/env bash
# Renders a few seconds of the saver without a display, as PNG frames in
# out/clip (or $KORVELLA_CLIP), and prints where they are. Any arguments go to
# korvella-render, e.g. --size 1280x720 or --config DIR.
#   scripts/render_clip.sh              1000 frames (12 s of display), every 10th kept
#   FRAMES=3000 EVERY=5 scripts/render_clip.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELLA_BUILD:-$top/build}
out=${KORVELLA_CLIP:-$top/out/clip}
frames=${FRAMES:-1000}
every=${EVERY:-10}
render=$build/platform/headless/korvella-render
[ -x "$render" ] || bash "$top/scripts/build.sh" >/dev/null
mkdir -p "$out"
rm -f "$out"/frame_*.png
"$render" --frames "$frames" --png-every "$every" --out-dir "$out" --trace "$out/trace.jsonl" "$@"
count=$(find "$out" -maxdepth 1 -name 'frame_*.png' | wc -l)
echo "$count pictures of the saver in $out (every ${every}th of $frames frames), trace in $out/trace.jsonl"
