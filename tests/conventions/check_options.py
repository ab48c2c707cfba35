#!/usr/bin/env python3
"""Holds every text that names the Linux programs' options against the option
table, platform/posix/option_table.h: each program's --help, its manual page,
the daemon's korvella.xml and its doc must name every option the program
takes (korvella.xml: those its rows offer to the daemon's settings app), and
none of them may name an option the program does not take.

Usage: check_options.py SOURCE_ROOT [PROGRAM=BINARY ...]

A program given with its binary has its --help read too. Prints one line per
fault and exits 1 when there is any.
"""
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

# ---------------------------------------------------------------------------
# Where each program's options are written, and which part of each text names
# them. A doc's sections are its "## " headings ("" is the text before the
# first); outside them only code that starts with the program's name counts.
PROGRAMS = {
    "korvella": {
        "bit": "kProgramX11",
        "manual": "packaging/korvella.6",
        "doc": "docs/x11.md",
        "doc_sections": ["Starting it"],
        "xml": "packaging/korvella.xml",
    },
    "korvella-wayland": {
        "bit": "kProgramWayland",
        "manual": "packaging/korvella-wayland.6",
        "doc": "docs/wayland.md",
        "doc_sections": ["Starting it"],
    },
    "korvella-render": {
        "bit": "kProgramRender",
        "manual": "packaging/korvella-render.6",
        "doc": "docs/headless.md",
        "doc_sections": ["", "Options for tests and benchmarks"],
    },
}
# The sections of a manual page that list options; the others (examples,
# other programs' command lines) are not read.
MANUAL_SECTIONS = {"SYNOPSIS", "OPTIONS", "SETTINGS"}
ALL_PROGRAMS = "kLinuxPrograms"
TABLE = "platform/posix/option_table.h"
# ---------------------------------------------------------------------------

ROW = re.compile(
    r'^\s*\{OptionId::(\w+), "([^"]+)", OptionValue::\w+, (?:nullptr|"[^"]*"), (?:nullptr|"[^"]*"), '
    r'[^,]+, [^,]+, '
    r'([\w |]+), OptionGroup::(\w+), (true|false), ')
# An option as a text names it: -x, --long-name or /x, not inside a word
# (HDMI-A-1, 0x-hex, /dev/full).
OPTION = re.compile(r'(?<![\w/\\-])(--?[a-z][a-z0-9]*(?:-[a-z0-9]+)*|/[a-z])(?![\w/-])')


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def name_of(token):
    """The table's name of an option as written: no dashes or slash; -h is --help."""
    name = token.lstrip("-/")
    return "help" if name == "h" else name


def table(root):
    """{program: {name: (group, daemonApp)}} from the table's rows."""
    options = {program: {} for program in PROGRAMS}
    rows = 0
    for number, line in enumerate(read(root, TABLE).splitlines(), 1):
        if not line.strip().startswith("{OptionId::"):
            continue
        m = ROW.match(line)
        if not m:
            sys.exit(f"{TABLE}:{number}: a row this check cannot read; keep each row on one line")
        rows += 1
        _, spelling, programs, group, daemon_app = m.groups()
        bits = {bit.strip() for bit in programs.split("|")}
        for program, where in PROGRAMS.items():
            if ALL_PROGRAMS in bits or where["bit"] in bits:
                options[program][name_of(spelling)] = (group, daemon_app == "true")
    if rows == 0 or not all(options.values()):
        sys.exit(f"{TABLE}: no rows read, or a program with none")
    return options


def manual_text(roff):
    """The manual page's sections that list options, as plain text."""
    kept, keep = [], False
    for line in roff.splitlines():
        if line.startswith(".SH"):
            keep = line[3:].strip().strip('"') in MANUAL_SECTIONS
            continue
        if keep:
            kept.append(line)
    text = "\n".join(kept)
    for escape, plain in ((r"\-", "-"), (r"\(aq", "'"), (r"\e", "\\")):
        text = text.replace(escape, plain)
    return re.sub(r"\\f[BIRP]", "", text)


def markdown_code(markdown, sections, program):
    """(all code, code that must name only the program's options): the code
    spans and code blocks of the whole doc, and of those the blocks and the
    spans starting with an option in the option sections, and the ones
    anywhere that start with the program's name."""
    everything, checked = [], []
    section = ""
    fenced = False
    block = None  # in a code block: whether it is checked
    for line in markdown.splitlines():
        if line.startswith("```"):
            fenced = not fenced
            block = None
            continue
        if not fenced and line.startswith("## "):
            section = line[3:].strip()
            continue
        if fenced or line.startswith("    "):
            if block is None:
                block = section in sections or line.split()[:1] == [program]
            everything.append(line)
            if block:
                checked.append(line)
            continue
        block = None
        for piece in re.findall(r"`([^`]+)`", line):
            everything.append(piece)
            if (section in sections and OPTION.match(piece)) or piece.split(" ")[0] == program:
                checked.append(piece)
    return "\n".join(everything), "\n".join(checked)


def names(text):
    return {name_of(token) for token in OPTION.findall(text)}


def compare(faults, program, options, where, shown, checked_text, must):
    for name in sorted(must - names(shown)):
        faults.append(f"{where}: does not name {program}'s option '{name}'")
    for name in sorted(names(checked_text) - set(options)):
        faults.append(f"{where}: names '{name}', which {program} does not take")


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    binaries = dict(argument.split("=", 1) for argument in sys.argv[2:])
    options = table(root)
    faults = []
    for program, where in PROGRAMS.items():
        mine = options[program]
        public = {name for name, (group, _) in mine.items() if group != "Internal"}
        if program in binaries:
            help_text = subprocess.run([binaries[program], "--help"], capture_output=True, text=True,
                                       timeout=60).stdout
            compare(faults, program, mine, f"{program} --help", help_text, help_text, public)
        manual = manual_text(read(root, where["manual"]))
        compare(faults, program, mine, where["manual"], manual, manual, public)
        shown, checked = markdown_code(read(root, where["doc"]), where["doc_sections"], program)
        compare(faults, program, mine, where["doc"], shown, checked, set(mine))
        if "xml" in where:
            args = [value for element in ElementTree.parse(os.path.join(root, where["xml"])).iter()
                    for key, value in element.attrib.items() if key in ("arg", "arg-set", "arg-unset")]
            offered = {name for name, (_, daemon_app) in mine.items() if daemon_app}
            compare(faults, program, mine, where["xml"], "\n".join(args), "\n".join(args), offered)
            for name in sorted(names("\n".join(args)) - offered):
                if name in mine:
                    faults.append(f"{where['xml']}: offers '{name}', which the table does not mark as offered")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s); the options are the rows of {TABLE}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
