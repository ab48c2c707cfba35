#!/usr/bin/env bash
# The Debian package: cpack builds it, its dependencies cover every library
# the programs link (korvella, korvella-render and, where built,
# korvella-wayland and their GTK module), apt accepts it, and unpacked into a
# scratch root it holds the program where the daemon looks, the GTK module
# where the programs find it (the installed dialog opens), a valid
# description for the daemon's settings program, manual pages and desktop
# entries; lintian finds no error or warning in it.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"

build=$1
need cpack dpkg-deb dpkg-shlibdeps dpkg-architecture dpkg-query readelf strings apt-get \
  xmllint desktop-file-validate groff lintian xwininfo

scratch=$(make_scratch)
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack -G DEB failed: $(cat "$scratch/cpack.log")"
debs=("$scratch"/out/korvella_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single korvella_*.deb: $(ls "$scratch/out")"
deb=${debs[0]}
echo "built $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = korvella ] || fail "the package is called '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg-architecture -qDEB_HOST_ARCH)" ] || fail "architecture is '$(field Architecture)'"
depends=$(field Depends)
echo "Depends: $depends"
# Package names alone: "libc6 (>= 2.34), libx11-6" gives libc6 and libx11-6.
depend_names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/[[:space:]]//g' | grep .)

root=$scratch/root
dpkg -x "$deb" "$root"
check_layout "$root/usr"
echo "installed files:"
(cd "$root" && find . ! -type d | sed 's|^\.||' | sort)

# The Wayland host, where this build has it: a program on the PATH.
wayland=
if [ -x "$build/platform/wayland/korvella-wayland" ]; then
  wayland=$root/usr/bin/korvella-wayland
  [ -x "$wayland" ] && [ ! -L "$wayland" ] || fail "the package holds no program /usr/bin/korvella-wayland"
fi

# The headless tool, with FFmpeg's libraries for its videos.
render=$root/usr/bin/korvella-render
[ -x "$render" ] && [ ! -L "$render" ] || fail "the package holds no program /usr/bin/korvella-render"

# The GTK module of the X11 and Wayland programs, a private library: no
# ldconfig in the package's scripts.
module=$(module_of "$root/usr/libexec/xscreensaver/korvella")
case $module in
  "$root"/usr/lib/*/korvella/korvella-gtk.so | "$root"/usr/lib/korvella/korvella-gtk.so) ;;
  *) fail "the GTK module is at ${module#"$root"}, not in a private folder of /usr/lib" ;;
esac

# Every library the programs need comes with a package it depends on.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for binary in "$root/usr/libexec/xscreensaver/korvella" $wayland "$render" "$module"; do
  sonames=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  [ -n "$sonames" ] || fail "readelf found no libraries that $binary needs"
  for soname in $sonames; do
    packages=$(dpkg-query -S "*/$multiarch/$soname" 2>/dev/null | sed 's/[:,].*//' | sort -u)
    [ -n "$packages" ] || fail "no installed package holds $soname"
    found=
    for p in $packages; do
      grep -qxF "$p" <<<"$depend_names" && found=$p
    done
    [ -n "$found" ] || fail "$soname (from $packages, for $(basename "$binary")) is not among the dependencies: $depends"
  done
done

# apt can install it here: all dependencies resolve (simulated, nothing changes).
apt-get install -s --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  fail "apt-get refuses the package: $(cat "$scratch/apt.log")"
grep -q '^Inst korvella ' "$scratch/apt.log" || fail "apt-get would not install korvella: $(cat "$scratch/apt.log")"

# The installed settings dialog opens, the installed module loaded from
# beside the program; without a display the Wayland program's dialog gets as
# far as GTK (its module loads) and says that there is no display.
start_xvfb "$scratch" 640x480
"$root/usr/libexec/xscreensaver/korvella" /c 2>"$scratch/dialog.err" &
dialog_pid=$!
cleanup_pids+=("$dialog_pid")
dialog_open() { xwininfo -root -tree | grep -q '"KORVELLA v[0-9.]* (OPENGL)"'; }
wait_until 60 dialog_open || fail "the installed dialog did not open: $(cat "$scratch/dialog.err")"
kill "$dialog_pid"
wait "$dialog_pid" 2>/dev/null || true
if [ -n "$wayland" ]; then
  status=0
  env -u WAYLAND_DISPLAY -u DISPLAY XDG_RUNTIME_DIR="$scratch" "$wayland" /c 2>"$scratch/wayland.err" || status=$?
  [ "$status" = 2 ] && grep -q 'cannot open a display' "$scratch/wayland.err" ||
    fail "the installed korvella-wayland /c ended with $status: $(cat "$scratch/wayland.err")"
fi

# The daemon's settings program: a well-formed description of a GL program
# that runs with --root and points the user to the dialog.
xml=$root/usr/share/xscreensaver/config/korvella.xml
xmllint --noout "$xml" || fail "korvella.xml is not well-formed"
xpath() { xmllint --xpath "$1" "$xml"; }
[ "$(xpath 'string(/screensaver/@name)')" = korvella ] || fail "korvella.xml does not name the program korvella"
[ "$(xpath 'string(/screensaver/@gl)')" = yes ] || fail "korvella.xml does not mark a GL program"
[ "$(xpath 'string(/screensaver/command/@arg)')" = --root ] || fail "korvella.xml does not pass --root"
xpath 'string(/screensaver/_description)' | grep -q 'korvella /c' ||
  fail "the description does not tell that 'korvella /c' edits the settings"

# The desktop entry opens the dialog through the command on the PATH.
desktop=$root/usr/share/applications/korvella.desktop
desktop-file-validate "$desktop" || fail "korvella.desktop is not a valid desktop entry"
grep -qx 'Exec=korvella /c' "$desktop" || fail "the desktop entry does not run 'korvella /c'"

# MATE's screen saver runs the entries of applications/screensavers/ with
# the window in the environment, as the daemon does.
mate=$root/usr/share/applications/screensavers/korvella.desktop
desktop-file-validate "$mate" || fail "the MATE screen-saver entry is not a valid desktop entry"
grep -qx 'Exec=/usr/libexec/xscreensaver/korvella --root' "$mate" ||
  fail "the MATE screen-saver entry does not run the installed program with --root: $(cat "$mate")"
grep -qx 'OnlyShowIn=MATE;' "$mate" || fail "the MATE screen-saver entry shows outside MATE"

# Debian's policy: the documentation folder's copyright and compressed
# changelog, whose last entry is this version.
doc=$root/usr/share/doc/korvella
[ -f "$doc/copyright" ] || fail "no $doc/copyright"
zcat "$doc/changelog.gz" | head -n1 | grep -q "^korvella ($(field Version)) " ||
  fail "the changelog does not start with version $(field Version): $(zcat "$doc/changelog.gz" | head -n1)"

# lintian: no error, warning or note of information (hardening, stripping).
lintian --fail-on error,warning,info --display-info "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian: $(grep -v 'root privileges' "$scratch/lintian.log")"
grep -v 'root privileges' "$scratch/lintian.log" || true

# The manual pages, section 6, format without a warning.
pages=(korvella korvella-render)
[ -n "$wayland" ] && pages+=(korvella-wayland)
for page in "${pages[@]}"; do
  man_page=$root/usr/share/man/man6/$page.6.gz
  title=$(tr 'a-z' 'A-Z' <<<"$page")
  zcat "$man_page" | grep -q "^\.TH $title 6 " || fail "the manual page of $page is not in section 6"
  warnings=$(zcat "$man_page" | groff -man -Tutf8 -ww -z 2>&1) || fail "groff failed on the manual page of $page"
  [ -z "$warnings" ] || fail "the manual page of $page has warnings: $warnings"
done
echo "PASS"
