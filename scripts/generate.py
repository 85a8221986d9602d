#!/usr/bin/env python3
"""Writes the package's bindings from its one description, api/<package>/<version>/api.txt.

    scripts/generate.py            rewrites the generated files of the tree (only those that change)
    scripts/generate.py --check    changes nothing; generates into a temporary directory and fails
                                   when a generated file of the tree differs, is missing or is extra
    scripts/generate.py --out DIR  writes the generated files under DIR instead of the tree

The generator itself is the package scripts/zeldgen/ (docs/ARCHITECTURE.md lists its modules and
what each writes). The output goes through clang-format with the tree's .clang-format, so that it
is formatted as every other file and the check is stable. Standard library only.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from zeldgen import tree  # noqa: E402

if __name__ == "__main__":
    sys.exit(tree.main(__doc__.split("\n")[0]))
