#!/usr/bin/env python3
"""Fails when a test that exists in the tree would not run.

    scripts/check-tests-registered.py <build-dir>

The build directory must be a built, unsanitised build with the tests on (the default
preset). What ctest lists there (`ctest --show-only=json-v1`) is compared with the tree:

  - every tests/**/*_test.cpp is compiled into an executable that some test runs;
  - every compile-failure case in tests/bindings_guards/ is compiled by some test;
  - every script or CMake script under tests/ is run by some test;
  - every test named in an add_test(NAME ...), and every executable handed to zeld_gtest or
    gtest_discover_tests, in any CMakeLists.txt of the project, is listed.

A test defined under a switch that nothing sets, or a source that no target compiles, is
reported by name.
"""

import json
import os
import re
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# Projects of their own that a test configures and builds; not part of this build.
SEPARATE_PROJECTS = [ROOT / "tests/package/consumer", ROOT / "tests/package/superproject"]
# Their tests run in another build (the fuzz preset), which scripts/fuzz.sh runs.
OTHER_BUILDS = [ROOT / "fuzz"]


def listed_tests(build_dir):
    out = subprocess.run(["ctest", "--test-dir", str(build_dir), "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)["tests"]


def command_words(tests):
    """Every path, file name and -DVAR=value value that some test's command mentions."""
    words = set()
    for test in tests:
        for arg in test.get("command", []):
            for part in [arg] + arg.split("=")[1:]:
                for piece in part.split("|"):
                    words.add(piece)
                    words.add(os.path.basename(piece))
    return words


def compiled_sources(build_dir):
    """Source path -> names of the targets that compile it."""
    targets = {}
    with open(build_dir / "compile_commands.json") as f:
        for entry in json.load(f):
            source = str(Path(entry["directory"], entry["file"]).resolve())
            match = re.search(r"CMakeFiles/([^/]+)\.dir/", entry.get("output", entry["command"]))
            if match:
                targets.setdefault(source, set()).add(match.group(1))
    return targets


def under(path, roots):
    return any(root in path.parents for root in roots)


def cmake_files():
    for path in ROOT.rglob("CMakeLists.txt"):
        rel = path.relative_to(ROOT)
        if rel.parts[0].startswith("build") or under(path, SEPARATE_PROJECTS + OTHER_BUILDS):
            continue
        yield path


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    build_dir = Path(sys.argv[1]).resolve()
    tests = listed_tests(build_dir)
    names = {test["name"] for test in tests}
    words = command_words(tests)
    targets = compiled_sources(build_dir)
    missing = []

    test_sources = sorted(p for p in (ROOT / "tests").rglob("*_test.cpp")
                          if not under(p, SEPARATE_PROJECTS))
    for source in test_sources:
        owners = targets.get(str(source), set())
        if not owners:
            missing.append(f"{source.relative_to(ROOT)}: no target compiles it")
        elif not owners & words:
            missing.append(f"{source.relative_to(ROOT)}: compiled into {', '.join(sorted(owners))}, "
                           "which no test runs")

    guards = sorted((ROOT / "tests/bindings_guards").glob("*.cpp"))
    scripts = sorted(p for ext in ("*.sh", "*.cmake", "*.py") for p in (ROOT / "tests").rglob(ext)
                     if not under(p, SEPARATE_PROJECTS))
    for path in guards + scripts:
        if str(path) not in words:
            missing.append(f"{path.relative_to(ROOT)}: no test runs it")

    declared = 0
    for cmake in cmake_files():
        text = cmake.read_text()
        for name in re.findall(r"add_test\(\s*NAME\s+([A-Za-z0-9_.-]+)[\s)]", text):
            declared += 1
            if name not in names:
                missing.append(f"{cmake.relative_to(ROOT)}: test {name} is not listed")
        for target in re.findall(r"(?:zeld_gtest|gtest_discover_tests)\(\s*([A-Za-z0-9_.-]+)[\s)]",
                                 text):
            declared += 1
            if target not in words:
                missing.append(f"{cmake.relative_to(ROOT)}: no listed test runs {target}")

    if missing:
        print("tests defined in the tree but not run by ctest in " + str(build_dir) + ":")
        for line in missing:
            print("  " + line)
        return 1
    print(f"test registration: {len(test_sources)} test sources, {len(guards)} compile cases, "
          f"{len(scripts)} scripts and {declared} declared tests, all among the "
          f"{len(tests)} that ctest lists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
