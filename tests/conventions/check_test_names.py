#!/usr/bin/env python3
"""Checks that every test is named after one pattern.

Usage: check_test_names.py SOURCE_ROOT

Every test ctest runs is `Suite.Case`. A GoogleTest suite is named after the
unit it tests, in UpperCamelCase, without a `Test` or `Tests` suffix (the
folder and the file say it is a test); its cases and the prefixes of its
instantiations are UpperCamelCase too. A test that CMake adds itself (a
script, a checker) takes its folder as suite: `Integration.Daemon`. Prints one
line per fault and exits 1 when there is any.
"""
import os
import re
import sys

# ---------------------------------------------------------------------------
# The rules.

CAMEL = r"[A-Z][A-Za-z0-9]*"
# A suite's name that says no more than "test".
SUFFIX = r".*Tests?"

# GoogleTest's macros that name a suite and a case, or an instantiation's
# prefix and its suite (the prefix may be empty).
CASE_MACRO = re.compile(r"\b(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
INSTANCE_MACRO = re.compile(r"\bINSTANTIATE_(?:TEST_SUITE|TYPED_TEST_SUITE)_P\s*\(\s*(\w*)\s*,\s*(\w+)\s*,")
ADD_TEST = re.compile(r"\badd_test\s*\(\s*NAME\s+([^\s)]+)")
# ---------------------------------------------------------------------------


def faults_in_suite(where, suite):
    if not re.fullmatch(CAMEL, suite):
        return ["%s: suite %s is not UpperCamelCase" % (where, suite)]
    if re.fullmatch(SUFFIX, suite):
        return ["%s: suite %s ends in Test; name it after the unit it tests" % (where, suite)]
    return []


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check_source(path, relative):
    text = open(path, encoding="utf-8", errors="replace").read()
    faults, found = [], 0
    for match in CASE_MACRO.finditer(text):
        where = "%s:%d" % (relative, line_of(text, match.start()))
        found += 1
        faults += faults_in_suite(where, match.group(2))
        if not re.fullmatch(CAMEL, match.group(3)):
            faults.append("%s: case %s is not UpperCamelCase" % (where, match.group(3)))
    for match in INSTANCE_MACRO.finditer(text):
        where = "%s:%d" % (relative, line_of(text, match.start()))
        prefix = match.group(1)
        if prefix and not re.fullmatch(CAMEL, prefix):
            faults.append("%s: instantiation prefix %s is not UpperCamelCase" % (where, prefix))
        faults += faults_in_suite(where, match.group(2))
    return faults, found


def check_cmake(path, relative):
    text = open(path, encoding="utf-8", errors="replace").read()
    faults, found = [], 0
    for match in ADD_TEST.finditer(text):
        where = "%s:%d" % (relative, line_of(text, match.start()))
        name = match.group(1)
        found += 1
        parts = name.split(".")
        if len(parts) != 2 or not all(re.fullmatch(CAMEL, p) for p in parts):
            faults.append("%s: test %s is not Suite.Case in UpperCamelCase" % (where, name))
            continue
        faults += faults_in_suite(where, parts[0])
    return faults, found


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip())
        return 2
    root = sys.argv[1]
    faults, suites, scripts = [], 0, 0
    for folder, dirs, files in os.walk(os.path.join(root, "tests")):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, root)
            if name.endswith((".cpp", ".h")):
                more, found = check_source(path, relative)
                suites += found
            elif name == "CMakeLists.txt":
                more, found = check_cmake(path, relative)
                scripts += found
            else:
                continue
            faults += more
    if suites < 100:
        faults.append("tests/: only %d test cases found; the parser no longer reads them" % suites)
    for fault in faults:
        print(fault)
    print("%d test cases and %d tests added by CMake checked, %d off the pattern" % (suites, scripts, len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
