#!/usr/bin/env bash
# Installs the Debian packages Korvella needs to build and test, only those
# that are missing. Runs apt-get as root, or through sudo.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgl-dev libopengl-dev libglx-dev libgl1-mesa-dri libegl-dev libegl-mesa0
  libx11-dev libxext-dev libxrandr-dev libxfixes-dev libgtk-3-dev libstb-dev
  libwayland-dev wayland-protocols libwayland-bin
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
  dpkg-dev file python3
  libgtest-dev libgmock-dev libbenchmark-dev
)
# The Windows build: mingw-w64's posix compilers, stb, GoogleTest's sources.
windows=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libstb-dev googletest)
if [ "${1:-}" = "--test" ]; then
  packages+=(xvfb xdotool x11-utils x11-xserver-utils x11-apps xscreensaver
    desktop-file-utils libxml2-utils groff-base lintian)
  # The layout check of the sources (scripts/format.sh --check).
  packages+=(clang-format)
  # The Wayland host's tests: headless compositors (cage needs Xwayland to start),
  # screenshots, keys, idleness.
  packages+=(sway grim wtype swayidle cage xwayland)
  # GNOME's compositor and desktop, and KDE Plasma's, on a session bus of the test's own;
  # weston on Xvfb.
  packages+=(mutter gnome-shell kwin-wayland plasma-wayland-protocols dbus-daemon weston)
  # GNOME's screenshots: a ScreenCast stream read through PipeWire.
  packages+=(pipewire wireplumber libpipewire-0.3-dev)
  # The Windows build's tests run under wine (64-bit only) on Xvfb.
  packages+=("${windows[@]}" wine wine64 unzip)
fi
if [ "${1:-}" = "--windows" ]; then
  packages=(cmake make "${windows[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
