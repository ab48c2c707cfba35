#!/usr/bin/env bash
# Configures with the default preset (CMakePresets.json) and builds into
# build/ (or $KORVELLA_BUILD).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
cmake -S "$top" --preset default -B "$build" >/dev/null
cmake --build "$build" -j"$(nproc)"
