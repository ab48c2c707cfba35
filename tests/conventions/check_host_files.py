#!/usr/bin/env python3
"""Checks that every host provides platform/host.h the same way.

Usage: check_host_files.py SOURCE_ROOT

Every function that platform/host.h (and platform/common/atomic_file.h) asks
of a host must be defined exactly once for each host of platform/hosts.txt (in
the host's folder or a shared folder the host links), in the file the table at
the top of host.h names for its section; every host has its main.cpp and its
<host>_local.h; the sections below are the rows of host.h's table; and
platform/ has no folder that hosts.txt does not name. Prints one line per
fault and exits 1 when there is any.
"""
import os
import re
import sys

import hosts_table

# ---------------------------------------------------------------------------
# The rules: host.h's table. The hosts and what they link: platform/hosts.txt.

# A host.h function's section, by name, as host.h's table names it, and the
# file names it may live in, written as the table writes them (<part>: any
# lower-case word). The first rule that matches the name wins.
SECTIONS = [
    (r"Sys_(Milliseconds|Sleep|ThreadCpuMilliseconds)$", "time", ["time.cpp"]),
    (r"Sys_MessageBox$", "message boxes", ["message_box.cpp"]),
    (r"(Win_.*|Sys_ShowCursor|Sys_PostQuit|Dc_GetDeviceCaps)$", "saver window", ["window.cpp"]),
    (r"DefScreenSaverProc$", "loop, default proc", ["loop.cpp"]),
    (r"GLimp_.*", "OpenGL context", ["glimp_<api>.cpp"]),
    (r"(Dc_|Res_).*", "text, bitmaps and memory contexts", ["dc.cpp", "bitmap.cpp"]),
    (r"Prof_.*", "settings file", ["profile.cpp", "profile_<part>.cpp"]),
    (r"Dlg_.*", "dialog controls", ["dialog.cpp"]),
    (r"(ReadWholeFile|ReplaceFileAtomically|MakeFolders)$", "small files", ["atomic_file.cpp"]),
]
# Rows of host.h's table that the checks below hold in other ways.
OTHER_ROWS = ["the host's records", "entry, command line"]

# The headers whose functions every host defines.
INTERFACES = ["platform/host.h", "platform/common/atomic_file.h"]
# ---------------------------------------------------------------------------

# What the core defines for the host to call, not the other way round.
CORE_DEFINES = {"ScreenSaverProc", "ScreenSaverConfigureDialog", "RegisterDialogClasses"}

DECLARATION = re.compile(r"^[A-Za-z][\w:<>\* ]*?\b(\w+)\(")


def host_functions(root, interface):
    """The functions an interface header declares that a host must define."""
    names = []
    with open(os.path.join(root, interface), encoding="utf-8") as f:
        for line in f:
            if line.startswith(("//", "#", " ", "using", "struct", "enum")):
                continue
            m = DECLARATION.match(line)
            if m and m.group(1) not in CORE_DEFINES and m.group(1) not in names:
                names.append(m.group(1))
    return names


def host_h_table(root):
    """host.h's table as {section: the text of its file column}. A row
    starts where both the section and the prefix column are filled; the
    lines below it continue it."""
    rows = {}
    columns = None
    current = None
    with open(os.path.join(root, "platform", "host.h"), encoding="utf-8") as f:
        for line in f:
            if not line.startswith("//"):
                break
            text = line[2:].rstrip("\n")
            if columns is None:
                if re.fullmatch(r"\s+-+\s+-+\s+-+", text):
                    columns = [m.start() for m in re.finditer(r"-+", text)]
                continue
            if not text.strip():
                break
            cells = [text[columns[0]:columns[1]].strip(), text[columns[1]:columns[2]].strip(),
                     text[columns[2]:].strip()]
            if cells[0] and cells[1]:
                current = cells[0]
                rows[current] = cells[2]
            elif current:
                if cells[0]:
                    rows[current + " " + cells[0]] = rows.pop(current)
                    current = current + " " + cells[0]
                rows[current] = (rows[current] + " " + cells[2]).strip()
    return rows


def file_pattern(name):
    """A file name as host.h's table writes it, as a regular expression."""
    return "[a-z0-9_]+".join(re.escape(part) for part in re.split(r"<[a-z]+>", name))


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
    hosts, _, faults = hosts_table.load(root)
    if hosts is None:
        print(faults[0])
        return 1
    wanted = []
    for interface in INTERFACES:
        found = host_functions(root, interface)
        if not found:
            faults.append("%s: no host functions found; the parser no longer reads it" % interface)
        wanted += [name for name in found if name not in wanted]
    if len(wanted) < 20:
        faults.append("platform/host.h: only %d host functions found; the parser no longer reads it" % len(wanted))
    table = host_h_table(root)
    for _, section, files in SECTIONS:
        if section not in table:
            faults.append("platform/host.h: its table has no row '%s'" % section)
            continue
        for name in files:
            if name not in table[section]:
                faults.append("platform/host.h: the row '%s' does not name %s" % (section, name))
    for row in table:
        if row not in OTHER_ROWS and row not in [section for _, section, _ in SECTIONS]:
            faults.append("platform/host.h: the row '%s' of its table is no section of this check" % row)
    for name in wanted:
        if section_of(name)[0] is None:
            faults.append("platform/host.h: %s is in no section of the table" % name)
    for host, links in hosts.items():
        for required in ("main.cpp", "%s_local.h" % host):
            if not os.path.isfile(os.path.join(root, "platform", host, required)):
                faults.append("platform/%s/: has no %s" % (host, required))
        where = {}
        for folder in [host] + links:
            for name, path in definitions(root, folder, wanted):
                where.setdefault(name, []).append(path)
        for name in wanted:
            paths = where.get(name, [])
            if len(paths) != 1:
                faults.append("%s: %s is defined %s" % (host, name, ", ".join(paths) if paths else "nowhere"))
                continue
            section, files = section_of(name)
            if section and not any(re.fullmatch(file_pattern(f), os.path.basename(paths[0])) for f in files):
                faults.append("%s: %s (%s) belongs in %s" % (paths[0], name, section, " or ".join(files)))
    for fault in faults:
        print(fault)
    print("%d host functions in %d hosts checked, %d against the rules" % (len(wanted), len(hosts), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
