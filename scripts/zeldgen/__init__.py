"""The package's generator: source.py reads api/<package>/<version>/api.txt into a Package,
cpp.py spells its types in C++, and each emit_*.py writes one family of files from it
(tree.py lists them and compares them with the tree)."""
