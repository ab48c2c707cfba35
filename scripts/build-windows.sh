#!/usr/bin/env bash
# Installs what is missing, then cross-builds the Windows screen saver with
# mingw-w64 (the windows preset of CMakePresets.json) into build-windows/ (or
# $KORVELLA_BUILD_WINDOWS): korvella.scr, the zip that carries it, and the
# tests that run under wine.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bash "$top/scripts/deps.sh" --windows
cmake -S "$top" --preset windows -B "$windows_build" >/dev/null
cmake --build "$windows_build" -j"$(nproc)"
