#!/usr/bin/env bash
# Renders a few seconds of the saver without a display, as a video and PNG
# frames in out/clip (or $KORVELLA_CLIP), from the frame where the first
# shell is launched (the sky is black before it), and prints where they are.
# Any arguments go to korvella-render, e.g. --size 1280x720 or --config DIR.
#   scripts/render_clip.sh              1000 frames (12 s of display): clip.mp4, every 10th as PNG
#   FRAMES=3000 EVERY=5 VIDEO=clip.webm scripts/render_clip.sh
set -euo pipefail
. "$(dirname "$0")/lib.sh"
out=${KORVELLA_CLIP:-$top/out/clip}
frames=${FRAMES:-1000}
every=${EVERY:-10}
video=$out/${VIDEO:-clip.mp4}
[ -x "$render" ] || bash "$top/scripts/build.sh" >/dev/null
mkdir -p "$out"
rm -f "$out"/frame_*.png "$out"/clip.mp4 "$out"/clip.webm
# The first launch's frame, from a quick run on a tiny screen: the screen's
# size changes no simulated time, so the launch comes at the same frame.
first=$("$render" --frames 2000 "$@" --size 16x16 --trace - |
  sed -n 's/^{"event":"launch","frame":\([0-9]*\),.*/\1/p' | head -n1)
first=${first:-1}
"$render" --frames $((first + frames - 1)) --png-every "$every" --out-dir "$out" --trace "$out/trace.jsonl" \
  --video "$video" --video-from "$first" "$@"
for f in "$out"/frame_*.png; do
  n=${f##*/frame_}
  n=$((10#${n%.png}))
  [ "$n" -ge "$first" ] || rm -f "$f"
done
count=$(find "$out" -maxdepth 1 -name 'frame_*.png' | wc -l)
echo
echo "    (every ${every}th of $frames frames from the first launch at frame $first; the trace is $out/trace.jsonl)"
echo "==> the video is $video ($((frames * 12 / 1000)) s); $count pictures of the saver are in $out"
