# Shared helpers of the integration tests: a private X server, polling with
# deadlines, screenshots, clean-up, and the install layout. Sourced by bash.

# The tree's own helpers: the X server on a free display.
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

# CTest counts exit status 77 as skipped; use it only when the test cannot run.
skip() { echo "SKIP: $*"; exit 77; }
fail() {
  echo "FAIL: $*"
  declare -F on_failure >/dev/null && on_failure
  exit 1
}

# Everything the test starts is ended by pid, and its scratch folder removed.
cleanup_pids=()
cleanup_dirs=()
run_cleanup() {
  declare -F before_cleanup >/dev/null && before_cleanup
  local pid
  for pid in "${cleanup_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${cleanup_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ -z "${KORVELLA_KEEP_TMP:-}" ]; then
    local d
    for d in "${cleanup_dirs[@]}"; do rm -rf "$d"; done
  else
    echo "kept: ${cleanup_dirs[*]}"
  fi
}
trap run_cleanup EXIT

make_scratch() {
  local d
  d=$(mktemp -d "${TMPDIR:-/tmp}/korvella-desktop.XXXXXX")
  chmod 755 "$d"
  cleanup_dirs+=("$d")
  echo "$d"
}

now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# wait_until SECONDS COMMAND...: polls COMMAND every 0.1 s until it succeeds;
# fails once SECONDS have passed.
wait_until() {
  local deadline=$(($(now_ms) + $1 * 1000))
  shift
  while ! "$@"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh --test installs it)"
  done
}

# start_xvfb SCRATCH WIDTHxHEIGHT: a private server on a free display number
# (scripts/lib.sh's xvfb_start), ended with the test; sets DISPLAY and
# XVFB_PID.
start_xvfb() {
  need Xvfb
  xvfb_start "$1" "$2" || fail "Xvfb did not start"
  cleanup_pids+=("$XVFB_PID")
}

# shot_stats COLOURS_TOOL [x y w h]: "coloured N hash H ..." of the screen now.
shot_stats() {
  local tool=$1
  shift
  xwd -root -silent | "$tool" "$@"
}
coloured_of() { echo "$1" | awk '{print $2}'; }
hash_of() { echo "$1" | awk '{print $4}'; }

# alive PID: the process exists and has not exited (a zombie has exited).
alive() {
  [ -r "/proc/$1/stat" ] || return 1
  local state
  state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}
gone() { ! alive "$1"; }

# pids_of_exe PATH: the running processes whose executable is PATH.
pids_of_exe() {
  local exe=$1 p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$exe" ] && alive "${p#/proc/}" && echo "${p#/proc/}"
  done
  return 0
}

# The files an installation holds, relative to its prefix.
installed_layout=(
  libexec/xscreensaver/korvella
  bin/korvella
  share/xscreensaver/config/korvella.xml
  share/man/man6/korvella.6.gz
  bin/korvella-render
  share/man/man6/korvella-render.6.gz
  share/applications/korvella.desktop
  share/applications/screensavers/korvella.desktop
  share/doc/korvella/copyright
  share/doc/korvella/changelog.gz
)

# check_layout PREFIX: every file is there, the program is executable, the
# command on the PATH leads to the one the daemon runs, and the GTK module is
# where the programs look for it.
check_layout() {
  local prefix=$1 f
  for f in "${installed_layout[@]}"; do
    [ -e "$prefix/$f" ] || fail "$prefix/$f is not installed"
  done
  [ -x "$prefix/libexec/xscreensaver/korvella" ] || fail "the installed program is not executable"
  [ -L "$prefix/bin/korvella" ] || fail "bin/korvella is not a link to the daemon's copy"
  [ "$(readlink -f "$prefix/bin/korvella")" = "$(readlink -f "$prefix/libexec/xscreensaver/korvella")" ] ||
    fail "bin/korvella leads to $(readlink -f "$prefix/bin/korvella")"
  local program
  for program in "$prefix/libexec/xscreensaver/korvella" "$prefix/bin/korvella-wayland"; do
    [ -e "$program" ] || continue
    module_of "$program" >/dev/null || fail "no GTK module where $program looks for it"
  done
}

# module_of PROGRAM: the GTK module the program would load, from the paths
# built into it (relative to its folder); returns 1 when none is there.
module_of() {
  local path
  for path in $(strings "$1" | grep '^[./a-z0-9_-]*/korvella-gtk\.so$'); do
    if [ -f "$(dirname "$1")/$path" ]; then
      readlink -f "$(dirname "$1")/$path"
      return 0
    fi
  done
  return 1
}
