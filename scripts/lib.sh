# Sourced by the scripts and the desktop tests (bash): where the tree and its
# build folders are, and a private X server on a free display.

# The top folder, wherever the script is started from.
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The build folders of CMakePresets.json's presets, each movable by its
# variable: default, sanitize, windows.
build=${KORVELLA_BUILD:-$top/build}
san_build=${KORVELLA_SAN_BUILD:-$top/build-san}
windows_build=${KORVELLA_BUILD_WINDOWS:-$top/build-windows}

# render_tool BUILD: the headless tool in a build folder.
render_tool() { echo "$1/platform/headless/korvella-render"; }
render=$(render_tool "$build")

# xvfb_start FOLDER WIDTHxHEIGHT: an Xvfb of its own on a free display. The
# server chooses the number and writes it to fd 3 (a fixed number would meet
# another test's server); waits up to 30 s for it, then exports DISPLAY and
# sets XVFB_PID. The server's log is FOLDER/xvfb.log. When no number comes,
# says so with the log on stderr, stops the server and returns 1.
XVFB_PID=
xvfb_start() {
  local folder=$1 size=$2 _
  # A number left by an earlier server in this folder must not be read
  # before the new server's start empties the file.
  rm -f "$folder/displayfd"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
    3>"$folder/displayfd" >"$folder/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 300); do
    grep -qs '^[0-9][0-9]*$' "$folder/displayfd" && break
    kill -0 "$XVFB_PID" 2>/dev/null || break  # it exited: no number will come
    sleep 0.1
  done
  if ! grep -qs '^[0-9][0-9]*$' "$folder/displayfd"; then
    echo "Xvfb did not report a display number: $(cat "$folder/xvfb.log")" >&2
    xvfb_stop
    return 1
  fi
  DISPLAY=:$(head -n1 "$folder/displayfd")
  export DISPLAY
}

# xvfb_stop: ends the server xvfb_start started, by its pid; nothing if none.
xvfb_stop() {
  [ -n "$XVFB_PID" ] || return 0
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

# sway_socket FOLDER: waits up to 10 s for a compositor's socket in its
# runtime folder (wayland-N with its lock) and prints its name; returns 1
# when none came.
sway_socket() {
  local folder=$1 socket= _
  for _ in $(seq 100); do
    socket=$(cd "$folder" && for f in wayland-*; do if [ -S "$f" ]; then echo "$f"; fi; done | head -n1)
    [ -n "$socket" ] && [ -e "$folder/$socket.lock" ] && break
    socket=
    sleep 0.1
  done
  [ -n "$socket" ] || return 1
  echo "$socket"
}
