"""The benchmarks' do-nothing root service."""

from .cpp import base_name
from .emit_testing import quiet_methods
from .text import banner, fill

NOOP_ROOT = """\
#pragma once

#include <${dir}/Bn${base}.h>

namespace ${ns}::bench {

class Noop${base} : public Bn${base} {
 public:
${methods}};

}  // namespace ${ns}::bench
"""


def noop_root(package, cpp):
    root = package.root
    comment = fill("An $name whose every method does nothing and answers ok, leaving any result at "
                   "its default: what a benchmark serves when it measures the transport.",
                   name=root.name)
    return banner(package.source, [comment]) + fill(
        NOOP_ROOT, dir=package.include_dir, base=base_name(root.name), ns=package.namespace,
        methods=quiet_methods(cpp, root))
