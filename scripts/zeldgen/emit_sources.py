"""Sources of the library: src/<Interface>.cpp (the method table, the shared members, one-line
Bp and Default bodies, nested records' field lists) and src/<Record>.cpp (a field list)."""

from .cpp import base_name, named_types, nested_in_order, snake
from .text import banner, fill, include_block, lines

RECORD_SOURCE = """\
#include <${dir}/${name}.h>

#include "bindings/record.h"

namespace ${ns} {

namespace {
using Self = ${name};

constexpr auto kFields = ${fields};
}  // namespace

ZELD_RECORD_MEMBERS(${name}, "${package}.${name}", kFields)

}  // namespace ${ns}
"""

INTERFACE_SOURCE = """\
#include <${dir}/${I}.h>

${referenced}#include "bindings/interface.h"
${record}
namespace ${ns} {

namespace {
using Self = ${I};
${kinds}
constexpr auto kMethods = std::make_tuple(${entries});
using Proxy = bindings::Proxy<${BP}, kMethods>;
${nested_fields}}  // namespace

${nested_members}ZELD_INTERFACE_MEMBERS(${I}, ${BP}, ${BN}, ${I}Default, kMethods)

${proxy_bodies}
${default_bodies}
}  // namespace ${ns}
"""

NESTED_FIELDS = """
namespace ${space} {
using Self = ${type};
constexpr auto kFields = ${fields};
}  // namespace ${space}
"""

PROXY_BODY = """\
::ndk::ScopedAStatus ${BP}::${name}(${params}) {
  return Proxy::call<&Self::${name}>(*this${args});
}
"""

DEFAULT_BODY = """\
::ndk::ScopedAStatus ${I}Default::${name}(${params}) {
  return bindings::unknownTransaction();
}
"""


def fields_table(record):
    return fill("std::make_tuple($fields)",
                fields=", ".join(fill("ZELD_FIELD($n)", n=n) for _, n in record.fields))


def record_source(package, record):
    return banner(package.source, []) + fill(
        RECORD_SOURCE, dir=package.include_dir, name=record.name, ns=package.namespace,
        fields=fields_table(record), package=package.name)


def method_entry(m):
    values = dict(name=m.name, kind="kOneway" if m.oneway else "kTwoWay",
                  names=" ".join(n for _, n in m.params), since=m.since)
    if m.since > 1:
        return fill('ZELD_METHOD_SINCE($since, $name, $kind, "$names")', **values)
    return fill('ZELD_METHOD($name, $kind, "$names")', **values)


def interface_source(package, cpp, interface):
    name = interface.name
    bp, bn = "Bp" + base_name(name), "Bn" + base_name(name)
    nested = nested_in_order(package, interface)
    referenced = {n for m in interface.methods for t in m.types() for n in named_types(t)
                  if n in package.interfaces and n != name}
    kinds = ""
    if any(m.oneway for m in interface.methods):
        kinds += "using bindings::kOneway;\n"
    if any(not m.oneway for m in interface.methods):
        kinds += "using bindings::kTwoWay;\n"
    nested_fields = "".join(
        fill(NESTED_FIELDS, space=snake(r.short) + "_fields", type=cpp.type(r.name),
             fields=fields_table(r)) for r in nested)
    nested_members = lines(
        fill('ZELD_RECORD_MEMBERS($type, "$package.$name", ${space}_fields::kFields)',
             type=cpp.type(r.name), package=package.name, name=r.name, space=snake(r.short))
        for r in nested)
    proxy_bodies = "".join(
        fill(PROXY_BODY, BP=bp, name=m.name, params=cpp.params(m),
             args=(", " + cpp.arguments(m)) if cpp.arguments(m) else "") for m in interface.methods)
    default_bodies = "".join(
        fill(DEFAULT_BODY, I=name, name=m.name, params=cpp.unnamed_params(m))
        for m in interface.methods)
    return banner(package.source, []) + fill(
        INTERFACE_SOURCE, dir=package.include_dir, I=name, BP=bp, BN=bn, ns=package.namespace,
        referenced=include_block(fill("$dir/$i.h", dir=package.include_dir, i=i)
                                 for i in referenced) + "\n" if referenced else "",
        record='#include "bindings/record.h"\n' if nested else "", kinds=kinds,
        entries=", ".join(method_entry(m) for m in interface.methods),
        nested_fields=nested_fields, nested_members=nested_members + "\n" if nested else "",
        proxy_bodies=proxy_bodies, default_bodies=default_bodies)
