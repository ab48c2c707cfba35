#!/usr/bin/env bash
# Cross-builds the Windows screen saver and runs its tests under wine: the
# unit tests with the Win32 host, then korvella.scr itself driven from
# another process. Everything runs in a wine prefix of its own in a
# temporary folder, on an Xvfb of its own (another, of two monitors, for the
# last test); all end with the script.
set -euo pipefail
. "$(dirname "$0")/lib.sh"
bash "$top/scripts/build-windows.sh"

# One file that needs only Windows' own DLLs, packed with its read-me.
imports=$(x86_64-w64-mingw32-objdump -p "$windows_build/korvella.scr" | sed -n 's/^\tDLL Name: //p' | tr 'a-z' 'A-Z' | sort)
for dll in $imports; do
  case $dll in
    KERNEL32.DLL|USER32.DLL|GDI32.DLL|OPENGL32.DLL|COMCTL32.DLL|WINMM.DLL|SHELL32.DLL|OLE32.DLL|MSVCRT.DLL) ;;
    *) echo "korvella.scr needs $dll, which Windows does not ship" >&2; exit 1 ;;
  esac
done
zip="$windows_build/korvella-$(sed -n 's/^project(korvella VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")-windows.zip"
[ "$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')" = "README.txt korvella.scr " ] ||
  { echo "$zip should hold korvella.scr and README.txt" >&2; exit 1; }
# Shipped stripped; the file with the debug information stays beside it.
x86_64-w64-mingw32-objdump -h "$windows_build/korvella.scr" | grep -q '\.debug_' &&
  { echo "korvella.scr carries debug information; it should be stripped" >&2; exit 1; }
x86_64-w64-mingw32-objdump -h "$windows_build/korvella-debug.scr" | grep -q '\.debug_' ||
  { echo "korvella-debug.scr has no debug information" >&2; exit 1; }
echo "korvella.scr imports: $(echo $imports); $(basename "$zip") holds README.txt korvella.scr;" \
  "korvella.scr $(stat -c %s "$windows_build/korvella.scr") bytes stripped," \
  "korvella-debug.scr $(stat -c %s "$windows_build/korvella-debug.scr") bytes"

wine=/usr/lib/wine/wine64  # 64-bit only; the `wine` launcher asks for wine32
wineserver=/usr/lib/wine/wineserver64
work=$(mktemp -d /tmp/korvella-wine-XXXXXX)
cleanup() {
  # The prefix's own server ends the processes of this prefix only, then
  # itself; the tests end the savers they start by their handles.
  if [ -d "$work/prefix" ]; then
    WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
    WINEPREFIX="$work/prefix" "$wineserver" -w 2>/dev/null || true
  fi
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

xvfb_start "$work" 1024x768
export WINEPREFIX="$work/prefix" WINEDEBUG=-all
# No .NET or browser engine to offer to install.
export WINEDLLOVERRIDES="mscoree,mshtml="
"$wine" wineboot --init >/dev/null 2>&1
# Without a window manager, wine waits 2 s at each close for one unless told
# it manages nothing.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

status=0
for test in korvella_win32_tests korvella_wine_test; do
  [ -f "$windows_build/$test.exe" ] || continue
  echo "== $test (wine)"
  "$wine" "$windows_build/$test.exe" || status=1
done

# Two monitors, last and on an Xvfb of their own: one 1600x600 screen split
# by xrandr into two 800x600 monitors. Wine sees them only when told not to
# read XRandR's outputs (it would find one); the prefix is gone with the
# run, so the value is not taken back. A grey root shows wherever nothing
# covers the desktop. The prefix's processes, its desktop among them, read
# the value and the display when they start: they end, with the first
# display, before the test starts them again.
if [ -f "$windows_build/korvella_wine_monitors_test.exe" ]; then
  echo "== korvella_wine_monitors_test (wine, two monitors)"
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /d N /f >/dev/null 2>&1
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  xvfb_stop
  xvfb_start "$work" 1600x600
  xrandr --setmonitor M1 800/200x600/150+0+0 screen >/dev/null
  xrandr --setmonitor M2 800/200x600/150+800+0 none >/dev/null
  xsetroot -solid grey50
  "$wine" "$windows_build/korvella_wine_monitors_test.exe" || status=1
fi
exit $status
