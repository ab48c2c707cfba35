#!/usr/bin/env bash
# Installs what is missing, builds, and runs the saver: full screen when a
# display is there (the Wayland host on a Wayland desktop, the X11 host on
# X), otherwise a few seconds rendered headlessly as a video and PNG frames.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bash "$top/scripts/deps.sh"
bash "$top/scripts/build.sh"
if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -x "$build/platform/wayland/korvella-wayland" ]; then
  exec "$build/platform/wayland/korvella-wayland" /s
fi
if [ -n "${DISPLAY:-}" ] && [ -x "$build/platform/x11/korvella" ]; then
  exec "$build/platform/x11/korvella" /s
fi
exec bash "$top/scripts/render_clip.sh"
