#!/usr/bin/env bash
# Formats every C++ source of the tree with clang-format and .clang-format:
#   bash scripts/format.sh          rewrites the files that are not formatted
#   bash scripts/format.sh --check  changes nothing; names each file that is
#                                   not formatted and exits 1 (the test
#                                   Conventions.SourcesAreFormatted)
# Only the tree's own sources: build folders, out/, and the generated
# (Wayland protocol code, embedded resources: both written into the build
# folder) and third-party (stb, GoogleTest: system headers) files are not
# among them.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian 12's clang-format; another version may lay the same code out
# differently.
formatter=${CLANG_FORMAT:-}
if [ -z "$formatter" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null; then formatter=$candidate; break; fi
  done
fi
if [ -z "$formatter" ]; then
  echo "format.sh: clang-format is not installed; bash scripts/deps.sh --test installs it" >&2
  exit 1
fi

# The folders that hold the tree's C++ code.
folders=(math render fireworks landscape frame saver resources platform tests bench)
cd "$top"
mapfile -t files < <(find "${folders[@]}" -path platform/wayland/protocols -prune -o \
  -type f \( -name '*.h' -o -name '*.cpp' \) -print | LC_ALL=C sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "format.sh: no sources found under $top" >&2
  exit 1
fi

if [ "${1:-}" = "--check" ]; then
  # Each place that needs a change is one "FILE:LINE:COLUMN: error: ..." line.
  # xargs answers 123 when a run found such a place, more when one could not run.
  status=0
  report=$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 16 -P "$(nproc)" "$formatter" --style=file --dry-run --Werror 2>&1) || status=$?
  mapfile -t unformatted < <(printf '%s\n' "$report" | grep -o '^[^:]*:[0-9]*:[0-9]*: error' |
    cut -d: -f1 | LC_ALL=C sort -u)
  if [ "$status" -gt 123 ] || { [ -n "$report" ] && [ ${#unformatted[@]} -eq 0 ]; }; then
    printf '%s\n' "$report" | head -5
    echo "format.sh: $formatter failed"
    exit 1
  fi
  if [ ${#unformatted[@]} -gt 0 ]; then
    printf '%s: not formatted\n' "${unformatted[@]}"
    echo "${#unformatted[@]} of ${#files[@]} files are not formatted; bash scripts/format.sh formats them"
    exit 1
  fi
  echo "${#files[@]} files formatted"
  exit 0
fi
[ $# -eq 0 ] || { echo "usage: bash scripts/format.sh [--check]" >&2; exit 2; }
printf '%s\0' "${files[@]}" | xargs -0 -n 32 -P "$(nproc)" "$formatter" --style=file -i
