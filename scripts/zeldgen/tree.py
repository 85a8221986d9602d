"""The generated files of the tree: what the source makes, where, and the comparison with what
the tree holds."""

import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile

from . import emit_headers, emit_package, emit_platform, emit_sources, emit_testing, emit_tests, \
    emit_zeldd
from .cpp import Cpp, base_name
from .source import ParseError, parse

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MOCKS_DIR = "testing/include/zeld/testing"


def source_path(root):
    """api/<package>/<version>/api.txt of the tree's one package, at its latest version."""
    packages = sorted(os.listdir(os.path.join(root, "api")))
    if len(packages) != 1:
        sys.exit("api/ holds one package, not " + ", ".join(packages))
    versions = [v for v in os.listdir(os.path.join(root, "api", packages[0])) if v.isdigit()]
    latest = max(versions, key=int)
    return os.path.join("api", packages[0], latest, "api.txt")


def owned(package):
    """Directories whose every file the generator owns, and (directory, pattern) of the files it
    owns elsewhere."""
    dirs = ["include/" + package.include_dir, "src/generated",
            "tests/library/generated", "testing/src/generated", "platform/gnss/src/generated",
            "tools/zeldd/generated"]
    patterns = [("src", re.compile(r"^[A-Z]\w*\.cpp$")),
                (MOCKS_DIR, re.compile(r"^(Mock\w+|mocks|quiet_services)\.h$"))]
    return dirs, patterns


def generate(package):
    """Path in the tree -> text, for every file the source makes."""
    cpp = Cpp(package)
    include = "include/" + package.include_dir
    files = {}
    for interface in package.interfaces.values():
        name, base = interface.name, base_name(interface.name)
        files[include + "/" + name + ".h"] = emit_headers.interface_header(package, cpp, interface)
        for which in ("Bn", "Bp"):
            files[include + "/" + which + base + ".h"] = emit_headers.class_header(
                package, cpp, interface, which)
        files["src/" + name + ".cpp"] = emit_sources.interface_source(package, cpp, interface)
        files[MOCKS_DIR + "/Mock" + name + ".h"] = emit_testing.mock_header(package, cpp, interface)
    for record in package.records.values():
        if record.platform or record.owner:
            continue
        files[include + "/" + record.name + ".h"] = emit_headers.record_header(package, cpp, record)
        files["src/" + record.name + ".cpp"] = emit_sources.record_source(package, record)
    for enum in package.enums.values():
        if not enum.owner:
            files[include + "/" + enum.name + ".h"] = emit_headers.enum_header(package, enum)
    files["src/generated/package_interfaces.h"] = emit_package.package_interfaces(package)
    files["src/generated/package_hash.h"] = emit_package.package_hash(package)
    files["platform/gnss/src/generated/gnss_types.cpp"] = emit_platform.gnss_types(package)
    files["tests/library/generated/recorders.h"] = emit_tests.recorders(package)
    files[MOCKS_DIR + "/mocks.h"] = emit_testing.mocks_header(package)
    files[MOCKS_DIR + "/quiet_services.h"] = emit_testing.quiet_services(package, cpp)
    files["testing/src/generated/local_services.cpp"] = emit_testing.local_services(package)
    files["tools/zeldd/generated/fault_delegators.h"] = emit_zeldd.fault_delegators(package)
    return files


def write_formatted(files, out_dir):
    for path, text in files.items():
        target = os.path.join(out_dir, path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as f:
            f.write(text)
    paths = [os.path.join(out_dir, p) for p in sorted(files)]
    style = "--style=file:" + os.path.join(ROOT, ".clang-format")
    subprocess.run(["clang-format", style, "-i"] + paths, check=True)


def owned_files(package, tree):
    """The files of `tree` that the generator owns, as paths relative to it."""
    dirs, patterns = owned(package)
    found = set()
    for d in dirs:
        for dirpath, _, names in os.walk(os.path.join(tree, d)):
            found |= {os.path.relpath(os.path.join(dirpath, n), tree) for n in names}
    for d, pattern in patterns:
        base = os.path.join(tree, d)
        if os.path.isdir(base):
            found |= {os.path.join(d, n) for n in os.listdir(base) if pattern.match(n)}
    return found


def main(description):
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--out")
    args = parser.parse_args()
    source = source_path(ROOT)
    try:
        package = parse(os.path.join(ROOT, source), source)
    except ParseError as error:
        sys.exit(str(error))
    files = generate(package)
    if args.out:
        write_formatted(files, args.out)
        return 0
    with tempfile.TemporaryDirectory() as staging:
        write_formatted(files, staging)
        wanted = set(files)
        present = owned_files(package, ROOT)
        differing = sorted(p for p in wanted & present if not filecmp.cmp(
            os.path.join(staging, p), os.path.join(ROOT, p), shallow=False))
        missing, extra = sorted(wanted - present), sorted(present - wanted)
        if args.check:
            for label, paths in (("differs", differing), ("missing", missing), ("extra", extra)):
                for p in paths:
                    print(label + ": " + p)
            if differing or missing or extra:
                version = subprocess.run(["clang-format", "--version"], capture_output=True,
                                         text=True).stdout.strip()
                print("The generated files do not match " + source + ": run scripts/generate.py "
                      "and commit both. (Formatted with " + version + "; another version may lay "
                      "lines out otherwise.)")
                return 1
            return 0
        for p in differing + missing:
            os.makedirs(os.path.dirname(os.path.join(ROOT, p)), exist_ok=True)
            shutil.copy(os.path.join(staging, p), os.path.join(ROOT, p))
            print("wrote " + p)
        for p in extra:
            os.remove(os.path.join(ROOT, p))
            print("removed " + p)
    return 0
