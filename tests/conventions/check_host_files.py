#!/usr/bin/env python3
"""Checks that every host provides platform/host.h the same way.

Usage: check_host_files.py SOURCE_ROOT

Every function that platform/host.h asks of a host must be defined exactly
once for each host (in the host's folder or a shared folder the host links),
in the file the table at the top of host.h names for its section; and every
host has its main.cpp and its <host>_local.h. Prints one line per fault and
exits 1 when there is any.
"""
import os
import re
import sys

# ---------------------------------------------------------------------------
# The rules: the host.h table, and which shared folders each host links.

# A host.h function's section, by name, and the file names it may live in.
# The first rule that matches the name wins.
SECTIONS = [
    (r"Sys_(Milliseconds|Sleep|ThreadCpuMilliseconds)$", "time", ["time.cpp"]),
    (r"Sys_MessageBox$", "message boxes", ["message_box.cpp"]),
    (r"(Win_.*|Sys_ShowCursor|Sys_PostQuit|Dc_GetDeviceCaps)$", "saver window", ["window.cpp"]),
    (r"DefScreenSaverProc$", "loop", ["loop.cpp"]),
    (r"GLimp_.*", "OpenGL context", [r"glimp_[a-z0-9]+\.cpp"]),
    (r"(Dc_|Res_).*", "text and bitmaps", ["dc.cpp", "bitmap.cpp"]),
    (r"Prof_.*", "settings file", ["profile.cpp", r"profile_[a-z_]+\.cpp"]),
    (r"Dlg_.*", "dialog controls", ["dialog.cpp"]),
]

HOSTS = {
    "x11": ["desktop", "gtk", "posix", "common"],
    "headless": ["posix", "common"],
    "win32": ["common"],
    "wayland": ["desktop", "gtk", "posix", "common"],
}
# ---------------------------------------------------------------------------

# What the core defines for the host to call, not the other way round.
CORE_DEFINES = {"ScreenSaverProc", "ScreenSaverConfigureDialog", "RegisterDialogClasses"}

DECLARATION = re.compile(r"^[A-Za-z][\w:<>\* ]*?\b(\w+)\(")


def host_functions(root):
    """The functions platform/host.h declares that a host must define."""
    names = []
    with open(os.path.join(root, "platform", "host.h"), encoding="utf-8") as f:
        for line in f:
            if line.startswith(("//", "#", " ", "using", "struct", "enum")):
                continue
            m = DECLARATION.match(line)
            if m and m.group(1) not in CORE_DEFINES and m.group(1) not in names:
                names.append(m.group(1))
    return names


def definitions(root, folder, wanted):
    """(name, file) of each definition of a wanted function in the folder."""
    base = os.path.join(root, "platform", folder)
    found = []
    if not os.path.isdir(base):
        return found
    for name in sorted(os.listdir(base)):
        if not name.endswith(".cpp"):
            continue
        with open(os.path.join(base, name), encoding="utf-8", errors="replace") as f:
            text = f.read()
        # Definitions may wrap their parameters: join each one onto a line.
        for m in re.finditer(r"^[A-Za-z][^;{}]*?\b(\w+)\(([^;{}]*)\)\s*(const\s*)?(noexcept\s*)?\{", text, re.M):
            if m.group(1) in wanted:
                found.append((m.group(1), "platform/%s/%s" % (folder, name)))
    return found


def section_of(name):
    for pattern, section, files in SECTIONS:
        if re.match(pattern, name):
            return section, files
    return None, []


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = sys.argv[1]
    wanted = host_functions(root)
    faults = []
    if len(wanted) < 20:
        faults.append("platform/host.h: only %d host functions found; the parser no longer reads it" % len(wanted))
    for name in wanted:
        if section_of(name)[0] is None:
            faults.append("platform/host.h: %s is in no section of the table" % name)
    for host, shared in HOSTS.items():
        for required in ("main.cpp", "%s_local.h" % host):
            if not os.path.isfile(os.path.join(root, "platform", host, required)):
                faults.append("platform/%s/: has no %s" % (host, required))
        where = {}
        for folder in [host] + shared:
            for name, path in definitions(root, folder, wanted):
                where.setdefault(name, []).append(path)
        for name in wanted:
            paths = where.get(name, [])
            if len(paths) != 1:
                faults.append("%s: %s is defined %s" % (host, name, ", ".join(paths) if paths else "nowhere"))
                continue
            section, files = section_of(name)
            if section and not any(re.fullmatch(f, os.path.basename(paths[0])) for f in files):
                faults.append("%s: %s (%s) belongs in %s" % (paths[0], name, section, " or ".join(files)))
    for fault in faults:
        print(fault)
    print("%d host functions in %d hosts checked, %d against the rules" % (len(wanted), len(HOSTS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
