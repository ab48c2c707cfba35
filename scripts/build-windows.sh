#!/usr/bin/env bash
# Installs what is missing, then cross-builds the Windows screen saver with
# mingw-w64 into build-windows/ (or $KORVELLA_BUILD_WINDOWS): korvella.scr,
# the zip that carries it, and the tests that run under wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELLA_BUILD_WINDOWS:-$top/build-windows}
bash "$top/scripts/deps.sh" --windows
cmake -S "$top" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)"
