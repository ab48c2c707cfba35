#!/usr/bin/env bash
# Renders a few seconds of the saver without a display, as PNG frames in
# out/clip (or $KORVELLA_CLIP), and prints where they are. Any arguments go to
# korvella-render, e.g. --size 1280x720 or --config DIR.
#   scripts/render_clip.sh              300 frames, 3.6 s of display
#   FRAMES=1000 scripts/render_clip.sh
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELLA_BUILD:-$top/build}
out=${KORVELLA_CLIP:-$top/out/clip}
frames=${FRAMES:-300}
render=$build/platform/headless/korvella-render
[ -x "$render" ] || bash "$top/scripts/build.sh" >/dev/null
mkdir -p "$out"
rm -f "$out"/frame_*.png
"$render" --frames "$frames" --png-every 1 --out-dir "$out" --trace "$out/trace.jsonl" "$@"
count=$(find "$out" -maxdepth 1 -name 'frame_*.png' | wc -l)
echo "$count frames in $out (frame_000001.png ...), trace in $out/trace.jsonl"
if command -v ffmpeg >/dev/null; then
  echo "as a video: ffmpeg -framerate 83 -i $out/frame_%06d.png clip.mp4"
fi
