"""Package tables of the library: the interface list the catalog names, the package's hash."""

from .text import banner, fill, include_block

PACKAGE_HASH = """\
#pragma once

namespace ${ns}::bindings {

inline constexpr const char kPackageHash[] = "${hash}";

}  // namespace ${ns}::bindings
"""

PACKAGE_INTERFACES = """\
#pragma once

${headers}
#define ZELD_EACH_INTERFACE(X) \\
${each}
"""


def package_hash(package):
    return banner(package.source, ["The package's hash, which every interface answers and every "
                                   "proxy asks for."]) + fill(
        PACKAGE_HASH, ns=package.namespace, hash=package.hash)


def package_interfaces(package):
    comment = ["The package's interfaces, for the catalog: their headers, and "
               "ZELD_EACH_INTERFACE(X),", "which states X(<interface>) once for each."]
    return banner(package.source, comment) + fill(
        PACKAGE_INTERFACES,
        headers=include_block(fill("$dir/$i.h", dir=package.include_dir, i=i)
                              for i in package.interfaces),
        each=" \\\n".join(fill("  X($i)", i=i) for i in sorted(package.interfaces)))
