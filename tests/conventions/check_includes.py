#!/usr/bin/env python3
"""Checks every #include of the core and of the hosts against the layering.

Usage: check_includes.py SOURCE_ROOT

Prints one line per offending include (file:line: what it includes: which
rule), and one per folder of platform/ that platform/hosts.txt does not name,
and exits 1 when there is any; exits 0 when every include keeps the rules.
"""
import os
import re
import sys

import hosts_table

# ---------------------------------------------------------------------------
# The rules. Change them here.

# The core's folders, lowest first: a file may include its own folder and the
# ones before it. resources/ is a leaf every layer may use.
CORE_LAYERS = ["resources", "math", "render", "landscape", "fireworks", "frame", "saver"]

# Headers of a higher layer that every layer may read anyway, and why.
CORE_READ_BY_ALL = {
    "saver/settings.h": "plain records of the settings that every layer reads",
}

# The one file of platform/ the core may include: the interface to the machine.
# It includes <windows.h> itself under _WIN32, so its own includes are exempt.
HOST_INTERFACE = "platform/host.h"

# Window-system and platform system headers the core never includes.
# Prefixes of the included path.
CORE_FORBIDDEN_SYSTEM = [
    "X11/", "GL/glx", "GL/wgl", "EGL/", "GLES", "KHR/", "gtk/", "gdk/", "glib", "gio/",
    "wayland-", "xkbcommon/", "xcb/", "windows.h", "winuser.h", "wingdi.h", "winbase.h",
    "mmsystem.h", "shellapi.h", "commctrl.h", "scrnsave.h", "unistd.h", "sys/", "dlfcn.h",
    "pthread.h", "fcntl.h", "pwd.h", "malloc.h", "poll.h", "signal.h",
]

# OpenGL itself comes through one file everywhere (the core, the hosts, the
# tests and benchmarks), so a system that keeps it elsewhere changes that file
# only. The window-system APIs (GLX, EGL, WGL) stay their hosts' own.
GL_HEADER = "render/gl.h"
GL_SYSTEM_HEADERS = ["GL/gl.h", "GL/glext.h", "OpenGL/"]
GL_CHECKED_FOLDERS = CORE_LAYERS + ["platform", "tests", "bench"]

# GTK is one module's (korvella-gtk.so), which the X11 and Wayland programs
# load only for the dialog or a box: a file of the programs that included it
# would have every saver run map GTK. Prefixes of the included path.
GTK_MODULE_FOLDER = "platform/gtk/module/"
GTK_HEADERS = ["gtk/", "gdk/"]

# Host folders, and the shared folders of platform/ with the hosts that may
# include them: read from platform/hosts.txt.
HOSTS, SHARED = {}, {}
# ---------------------------------------------------------------------------

SOURCE_EXTENSIONS = (".h", ".hpp", ".c", ".cc", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def source_files(root, folder):
    base = os.path.join(root, folder)
    for directory, dirs, files in os.walk(base):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def includes(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1) == "<", m.group(2)


def resolve(root, path, target):
    """The included file as a path from the source root, or None when the
    include names no file of the tree (a system or generated header)."""
    top = target.split("/", 1)[0]
    if top in CORE_LAYERS or top == "platform":
        return target
    beside = os.path.normpath(os.path.join(os.path.dirname(path), target)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    return None


def platform_part(path):
    """For a file under platform/: (folder, kind) with kind host, shared,
    interface or unknown."""
    if path == HOST_INTERFACE:
        return None, "interface"
    parts = path.split("/")
    folder = parts[1] if len(parts) > 2 else None
    if folder in HOSTS:
        return folder, "host"
    if folder in SHARED:
        return folder, "shared"
    return folder, "unknown"


def check_core(path, layer, system, target, included):
    rank = CORE_LAYERS.index(layer)
    if system or included is None:
        if any(target.startswith(p) for p in CORE_FORBIDDEN_SYSTEM):
            return "the core includes no window-system or platform system header"
        return None
    if included.startswith("platform/"):
        if included != HOST_INTERFACE:
            return "the core includes nothing of platform/ but %s" % HOST_INTERFACE
        return None
    top = included.split("/", 1)[0]
    if top in CORE_LAYERS and CORE_LAYERS.index(top) > rank:
        if included in CORE_READ_BY_ALL:
            return None
        return "%s/ may include only %s" % (layer, ", ".join(l + "/" for l in CORE_LAYERS[: rank + 1]))
    return None


def check_platform(path, system, included):
    if system or included is None or not included.startswith("platform/"):
        return None  # system headers and the core are every host's to use
    folder, kind = platform_part(path)
    to_folder, to_kind = platform_part(included)
    if to_kind == "interface" or to_folder == folder:
        return None
    if to_kind == "unknown":
        return "platform/%s/ is in no line of %s" % (to_folder, hosts_table.TABLE)
    if to_kind == "host":
        if kind == "shared":
            return "platform/%s/ is shared and includes no host's files" % folder
        return "platform/%s/ includes no other host's files" % folder
    users = SHARED[to_folder]
    if kind == "host" and folder not in users:
        return "platform/%s/ is shared by %s only" % (to_folder, ", ".join(users))
    if kind == "shared" and not set(SHARED[folder]) <= set(users):
        return "platform/%s/ (used by %s) may include only what all its hosts may: platform/%s/ is for %s" % (
            folder, ", ".join(SHARED[folder]), to_folder, ", ".join(users))
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    root = sys.argv[1]
    global HOSTS, SHARED
    HOSTS, SHARED, offences = hosts_table.load(root)
    if HOSTS is None:
        print(offences[0])
        return 1
    checked = 0
    for folder in GL_CHECKED_FOLDERS:
        for path in source_files(root, folder):
            if path == GL_HEADER:
                continue
            for number, system, target in includes(root, path):
                if system and any(target.startswith(p) for p in GL_SYSTEM_HEADERS):
                    offences.append("%s:%d: includes %s: OpenGL comes through %s only" % (
                        path, number, target, GL_HEADER))
    for layer in CORE_LAYERS:
        for path in source_files(root, layer):
            for number, system, target in includes(root, path):
                checked += 1
                rule = check_core(path, layer, system, target, resolve(root, path, target))
                if rule:
                    offences.append("%s:%d: includes %s: %s" % (path, number, target, rule))
    for path in source_files(root, "platform"):
        folder, kind = platform_part(path)
        if kind == "interface":
            continue
        if kind == "unknown":
            # An unlisted folder is named above, once.
            if folder is None:
                offences.append("%s: platform/ holds host.h and the folders of %s only" % (path, hosts_table.TABLE))
            continue
        for number, system, target in includes(root, path):
            checked += 1
            rule = check_platform(path, system, resolve(root, path, target))
            if system and any(target.startswith(p) for p in GTK_HEADERS) and not path.startswith(GTK_MODULE_FOLDER):
                rule = "GTK is included in %s only, the module the programs load when they need it" % GTK_MODULE_FOLDER
            if rule:
                offences.append("%s:%d: includes %s: %s" % (path, number, target, rule))
    for line in offences:
        print(line)
    if checked == 0:
        print("no includes found under %s: wrong source root?" % root)
        return 1
    print("%d includes checked, %d against the rules" % (checked, len(offences)))
    return 1 if offences else 0


if __name__ == "__main__":
    sys.exit(main())
