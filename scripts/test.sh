#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, then the sanitizer
# build's tests (scripts/sanitize.sh).
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bash "$top/scripts/deps.sh" --test
bash "$top/scripts/build.sh"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 600
bash "$top/scripts/sanitize.sh"

# The Windows screen saver, cross-built and tested under wine.
bash "$top/scripts/test-windows.sh"
