#!/usr/bin/env python3
"""The generator's parser refuses a source the bindings could not be built from, naming the line.

Each case edits one line of the real source (api/<package>/<version>/api.txt, copied with its
recorded .hash into a directory of the same shape) and expects a refusal at that line."""

import os
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from zeldgen import source, tree  # noqa: E402

SOURCE = os.path.join(ROOT, tree.source_path(ROOT))
OTHER_HASH = "0123456789abcdef0123456789abcdef01234567"


# (case, line of the source to edit (None: the first), its replacement, a phrase the refusal
# holds); the refusal names the edited line.
REFUSALS = [
    ("codes out of order", "  2 flushCellBatching() -> boolean",
     "  3 flushCellBatching() -> boolean", "codes run 1..n in order: expected 2"),
    ("code repeated", "  2 flushCellBatching() -> boolean",
     "  1 flushCellBatching() -> boolean", "codes run 1..n in order: expected 2"),
    ("oneway method with a result",
     "  1 oneway onCellBatchingChanged(CellTrajectoryData[] cellTrajectoryData)",
     "  1 oneway onCellBatchingChanged(CellTrajectoryData[] cellTrajectoryData) -> int",
     "a oneway method has no reply"),
    ("unknown parameter type", "  1 cellBatchingSwitch(CellBatchingRequest cellBatchingRequest) "
     "-> boolean", "  1 cellBatchingSwitch(CellBatchingRequst cellBatchingRequest) -> boolean",
     "unknown type CellBatchingRequst"),
    ("unknown result type", "  2 flushCellBatching() -> boolean",
     "  2 flushCellBatching() -> bool", "unknown type bool"),
    ("unknown array element type", "  1 cellBatchingSwitch(CellBatchingRequest "
     "cellBatchingRequest) -> boolean", "  1 cellBatchingSwitch(Nothing[] cellBatchingRequest) "
     "-> boolean", "unknown type Nothing[]"),
    ("unknown field type", "  NeighborCell[] neighborCells;", "  NeighbourCell[] neighborCells;",
     "field neighborCells of CellPair has an unknown type NeighbourCell[]"),
    ("since beyond the version", "  36 getSupportAblity() -> int since 2",
     "  36 getSupportAblity() -> int since 3", "up to 2"),
    ("since of the first version", "  36 getSupportAblity() -> int since 2",
     "  36 getSupportAblity() -> int since 1", "up to 2"),
    ("hash that is not the recorded one", None, "// {package} version 2, hash " + OTHER_HASH,
     "is not the one recorded for frozen version 2"),
    ("hash too short", None, "// {package} version 2, hash " + OTHER_HASH[:39],
     "40 lower-case hex digits"),
    ("hash in upper case", None, "// {package} version 2, hash " + OTHER_HASH.upper(),
     "40 lower-case hex digits"),
    ("no hash line", None, "// {package} version 2", "the first line is"),
    ("version other than the directory's", None, "// {package} version 3, hash {hash}",
     "the file is that of"),
]


class ParserRefusals(unittest.TestCase):
    def setUp(self):
        with open(SOURCE, encoding="utf-8") as f:
            self.lines = f.read().split("\n")
        self.package, self.version = source.location_of(SOURCE)
        self.hash = self.lines[0].rsplit(" ", 1)[1]
        temp = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, temp)
        self.dir = os.path.join(temp, "api", self.package, str(self.version))
        os.makedirs(self.dir)
        shutil.copy(os.path.join(os.path.dirname(SOURCE), ".hash"), self.dir)
        self.path = os.path.join(self.dir, "api.txt")

    def write(self, lines):
        with open(self.path, "w", encoding="utf-8") as f:
            f.write("\n".join(lines))

    def edited(self, old, new):
        """The source with line `old` (the first line when None) replaced; its 1-based number."""
        index = 0 if old is None else self.lines.index(old)
        lines = list(self.lines)
        lines[index] = new.format(package=self.package, hash=self.hash)
        return lines, index + 1

    def expect_refusal(self, lines, line, phrase):
        self.write(lines)
        with self.assertRaises(source.ParseError) as caught:
            source.parse(self.path)
        self.assertEqual(caught.exception.line, line, str(caught.exception))
        self.assertIn(phrase, caught.exception.message)
        self.assertTrue(str(caught.exception).startswith("%s:%d: " % (self.path, line)))

    def test_the_source_itself_parses(self):
        self.write(self.lines)
        package = source.parse(self.path)
        self.assertEqual(package.version, self.version)
        self.assertEqual(package.hash, self.hash)
        self.assertEqual(package.root.name, "IZeldLbs")
        self.assertEqual(package.root_callbacks, ["IZeldLbsCallback"])

    def test_refusals_name_the_line(self):
        for case, old, new, phrase in REFUSALS:
            with self.subTest(case):
                lines, line = self.edited(old, new)
                self.expect_refusal(lines, line, phrase)

    def test_a_version_without_a_recorded_hash_is_refused(self):
        os.remove(os.path.join(self.dir, ".hash"))
        self.expect_refusal(self.lines, 1, "no hash is recorded for this version")

    def test_a_second_root_is_refused(self):
        # An interface that no other names is a second entry point: the root is not unique.
        lines = self.lines + ["interface %s.IStray {" % self.package, "  1 stray()", "}"]
        self.expect_refusal(lines, 1, "IStray, IZeldLbs")


if __name__ == "__main__":
    unittest.main()
