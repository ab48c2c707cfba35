#!/usr/bin/env bash
# End to end with the real screen-saver daemon under a private Xvfb: install
# into a scratch prefix, name the installed program as the daemon's only
# display mode (with options, as its settings app writes them), activate, and
# check that the daemon runs it on its own window, that it draws fireworks,
# that a program the daemon replaces ends normally by its SIGTERM, that it is
# gone soon after deactivation without an X error, and that the settings
# app's preview pane shows the live display.
#
#   daemon_test.sh BUILD_DIR COLOURS_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

build=$1
colours=$2

command -v xscreensaver >/dev/null && command -v xscreensaver-command >/dev/null ||
  skip "the xscreensaver daemon is not installed (scripts/deps.sh --test installs it)"
need xwd xprop xwininfo

scratch=$(make_scratch)
home=$scratch/home
prefix=$scratch/prefix
mkdir -p "$home"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" ||
  fail "cmake --install failed: $(cat "$scratch/install.log")"
program=$prefix/libexec/xscreensaver/korvella
check_layout "$prefix"

# The daemon refuses to run display modes as root: run it as a plain user.
if [ "$(id -u)" -eq 0 ]; then
  need runuser useradd
  user=${KORVELLA_TEST_USER:-korvella-test}
  if ! id -u "$user" >/dev/null 2>&1; then
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
      --shell /usr/sbin/nologin "$user" >/dev/null 2>&1 ||
      skip "running as root, and the unprivileged user '$user' the daemon needs cannot be created"
  fi
  chown -R "$user:" "$home"
  as_user=(runuser -u "$user" --)
else
  as_user=()
fi

start_xvfb "$scratch" 800x600
# A clean environment: the daemon's defaults, and Korvella's settings from the
# scratch home.
as_user+=(env -i HOME="$home" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin)
as_user() { "${as_user[@]}" "$@"; }
log=$home/daemon.log

on_failure() {
  echo "--- daemon log"; cat "$log" 2>/dev/null || true
  echo "--- daemon output"; cat "$scratch/daemon.out" 2>/dev/null || true
}
before_cleanup() { as_user timeout 10 xscreensaver-command -exit >/dev/null 2>&1 || true; }

# One display mode, no locking, no fading, and the daemon's own blanking
# far enough away that only the commands below activate it.
cat >"$home/.xscreensaver" <<CONF
timeout:	0:10:00
cycle:	0:00:00
lock:	False
lockTimeout:	0:00:00
fade:	False
unfade:	False
splash:	False
dpmsEnabled:	False
mode:	one
selected:	0
programs:	GL: $program --root --detail 1 --landscape --gamma 12 --fps \\n
CONF
[ "$(id -u)" -ne 0 ] || chown "$user:" "$home/.xscreensaver"

"${as_user[@]}" xscreensaver -no-splash -verbose -log "$log" >"$scratch/daemon.out" 2>&1 &
daemon_pid=$!
cleanup_pids+=("$daemon_pid")
wait_until 60 as_user xscreensaver-command -version >/dev/null 2>&1 ||
  fail "the daemon did not answer within 60 s"

as_user timeout 20 xscreensaver-command -activate >/dev/null || fail "xscreensaver-command -activate failed"

one_program() {
  local pids
  pids=$(pids_of_exe "$program")
  [ -n "$pids" ] && [ "$(echo "$pids" | wc -l)" -eq 1 ] && pid=$pids
}
pid=
wait_until 60 one_program || fail "the daemon did not start one korvella process within 60 s"
cleanup_pids+=("$pid")
echo "korvella runs as pid $pid: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
for arg in --root --landscape --fps; do
  tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qx -- "$arg" || fail "korvella was not started with $arg"
done

# The window it was given is the daemon's: mapped, override-redirect, and
# marked by the daemon with its class and the pid of its display mode.
window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$window" ] || fail "XSCREENSAVER_WINDOW is not in korvella's environment"
props=$(xprop -id "$window") || fail "XSCREENSAVER_WINDOW=$window is not a window"
grep -q 'WM_CLASS(STRING) = "xscreensaver", "XScreenSaver"' <<<"$props" ||
  fail "window $window is not the daemon's: $props"
grep -q "_NET_WM_PID(CARDINAL) = $pid\$" <<<"$props" ||
  fail "the daemon's window $window names another program: $props"
info=$(xwininfo -id "$window")
grep -q 'Map State: IsViewable' <<<"$info" || fail "the daemon's window is not viewable"
grep -q 'Override Redirect State: yes' <<<"$info" || fail "the daemon's window is not override-redirect"

# Fireworks: brightly coloured pixels on the screen, changing between shots.
sleep 3
fireworks() {
  alive "$pid" || fail "korvella (pid $pid) ended while the daemon was active"
  local stats
  stats=$(shot_stats "$colours") || return 1
  echo "screen: $stats"
  [ "$(coloured_of "$stats")" -ge 40 ] || return 1
  seen_hashes="$seen_hashes $(hash_of "$stats")"
  [ "$(echo "$seen_hashes" | tr ' ' '\n' | sort -u | grep -c .)" -ge 2 ]
}
seen_hashes=
wait_until 90 fireworks || fail "no moving fireworks on the screen within 90 s"
[ "$(grep -c "forked \"$program" "$log")" -eq 1 ] ||
  fail "the daemon started korvella more than once: it ended and was restarted"

as_user timeout 20 xscreensaver-command -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"
start=$(now_ms)
wait_until 2 gone "$pid" || fail "korvella (pid $pid) still runs 2 s after deactivation"
echo "korvella ended $(($(now_ms) - start)) ms after deactivation"

# Active again, then on to the next display mode: the daemon stops korvella
# with SIGTERM, and says how it ended: by that signal, as the stock hacks do.
as_user timeout 20 xscreensaver-command -activate >/dev/null || fail "xscreensaver-command -activate failed"
pid=
wait_until 60 one_program || fail "the daemon did not start korvella again within 60 s"
cleanup_pids+=("$pid")
seen_hashes=
wait_until 90 fireworks || fail "no moving fireworks on the screen within 90 s of the second activation"
first=$pid
as_user timeout 20 xscreensaver-command -next >/dev/null || fail "xscreensaver-command -next failed"
wait_until 5 gone "$first" || fail "korvella (pid $first) still runs 5 s after -next"
ended_line() { grep -E "child pid $first .*exited" "$log"; }
wait_until 10 ended_line >/dev/null || fail "the daemon did not log how pid $first ended"
echo "daemon: $(ended_line)"
ended_line | grep -q "exited normally with SIGTERM" || fail "the daemon saw pid $first end otherwise: $(ended_line)"
as_user timeout 20 xscreensaver-command -deactivate >/dev/null || fail "xscreensaver-command -deactivate failed"

sleep 1   # give the daemon time to log how its children ended
if grep -n -E 'X Error|BadWindow|BadDrawable|BadMatch|BadAccess|BadValue|GLXBad|failed request' \
  "$log" "$scratch/daemon.out"; then
  fail "an X error was logged"
fi
if grep -n -E "korvella.*(crash|abnormal|signal|core dumped|status [1-9])" "$log"; then
  fail "the daemon logged korvella ending badly"
fi

# The settings app previews the selected display mode in a pane of its own,
# through --window-id: the pane shows the live display, moving.
"${as_user[@]}" xscreensaver-settings >"$scratch/settings.out" 2>&1 &
settings_pid=$!
cleanup_pids+=("$settings_pid")
preview_program() {
  one_program || return 1
  tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qx -- --window-id
}
pid=
wait_until 60 preview_program || {
  cat "$scratch/settings.out"
  fail "the settings app did not start a korvella preview with --window-id within 60 s"
}
cleanup_pids+=("$pid")
pane=$(tr '\0' '\n' <"/proc/$pid/cmdline" | grep -A1 -x -- --window-id | tail -n1)
size=$(xwininfo -id "$pane" | sed -n 's/.*Width: \([0-9]*\)/\1/p; s/.*Height: \([0-9]*\)/\1/p' | paste -sd x)
echo "preview: pid $pid in window $pane of $size: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
pane_moves() {
  alive "$pid" || fail "the preview (pid $pid) ended"
  local stats
  stats=$(xwd -id "$pane" -silent | "$colours") || return 1
  [ "$(coloured_of "$stats")" -ge 20 ] || return 1
  pane_hashes="$pane_hashes $(hash_of "$stats")"
  [ "$(echo "$pane_hashes" | tr ' ' '\n' | sort -u | grep -c .)" -ge 2 ]
}
pane_hashes=
wait_until 90 pane_moves || fail "no moving fireworks in the settings app's preview pane within 90 s"
echo "PASS"
