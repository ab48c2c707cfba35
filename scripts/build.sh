#!/usr/bin/env bash
# Configures with the default preset (CMakePresets.json) and builds into
# build/ (or $KORVELLA_BUILD).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVELLA_BUILD:-$top/build}
cmake -S "$top" --preset default -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)"
