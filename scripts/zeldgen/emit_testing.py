"""The testing layer (target zeld::testing): gMock classes of every interface; do-nothing
services of every interface (quiet_services.h, header only, which the benchmarks serve too);
and the lookup of those by descriptor, with which fuzzService hands services the objects their
methods take."""

import sys

from .cpp import base_name, lower_camel, served_getters
from .text import banner, fill, include_block, lines

MOCK_HEADER = """\
#pragma once

#include <${dir}/Bn${base}.h>
${features}
#include <gmock/gmock.h>

#include <memory>

namespace ${ns} {

class ${mock} : public Bn${base} {
 public:
  ${mock}() {
${defaults}  }

${methods}${held}
 private:
  static constexpr auto answerOk = [](auto&&...) { return ::ndk::ScopedAStatus::ok(); };
};

}  // namespace ${ns}
"""

GETTER_DEFAULT = """\
    ON_CALL(*this, ${name}).WillByDefault([this](std::shared_ptr<${result}>* feature) {
      *feature = ${member};
      return ::ndk::ScopedAStatus::ok();
    });
"""

HELD = """
  // What the getters answer: nice mocks, so that a test states only the calls it cares about.
${members}"""

LOCAL_SERVICES = """\
#include "local_services.h"

#include <zeld/testing/quiet_services.h>

#include <cstring>

namespace ${ns}::fuzzing {

std::shared_ptr<::ndk::ICInterface> makeLocalService(const char* descriptor) {
${choices}  return nullptr;
}

}  // namespace ${ns}::fuzzing
"""

QUIET_SERVICES = """\
#pragma once

${headers}
namespace ${ns} {
${classes}
}  // namespace ${ns}
"""

QUIET_CLASS = """
class Quiet${I} : public Bn${base} {
 public:
${methods}};
"""


def getter_member(m):
    return lower_camel(m.name[3:]) if m.name.startswith("get") else m.name


def mock_type(t):
    """A parameter type as MOCK_METHOD takes it: in parentheses when it holds a comma."""
    return fill("($t)", t=t) if "," in t else t


def mock_header(package, cpp, interface):
    name = interface.name
    mock = "Mock" + name
    getters = served_getters(package, interface)
    except_getters = ", except the getters, which answer the mock features held below"
    comment = fill("gMock class of $name: a Bn$base, so that it can be registered as a callback or "
                   "handed to another process. Every method answers ok by default, leaving its "
                   "result at its default$getters; EXPECT_CALL and ON_CALL change that as usual.",
                   name=name, base=base_name(name), getters=except_getters if getters else "")
    features = sorted({m.result for m in getters})
    defaults = lines(fill("    ON_CALL(*this, $name).WillByDefault(answerOk);", name=m.name)
                     for m in interface.methods if m not in getters)
    defaults += "".join(fill(GETTER_DEFAULT, name=m.name, result=m.result, member=getter_member(m))
                        for m in getters)
    methods = []
    for m in interface.methods:
        types = [mock_type(cpp.unnamed_param(t)) for t, _ in m.params]
        if m.result:
            types.append(mock_type(cpp.type(m.result) + "*"))
        methods.append(fill("  MOCK_METHOD(::ndk::ScopedAStatus, $name, ($types), (override));",
                            name=m.name, types=", ".join(types)))
    held = ""
    if getters:
        members = set()
        for m in getters:
            if getter_member(m) in members:
                sys.exit(fill("$name: two getters would hold the same mock, $member", name=name,
                              member=getter_member(m)))
            members.add(getter_member(m))
        held = fill(HELD, members=lines(
            fill("  const std::shared_ptr<$held> $member = ::ndk::SharedRefBase::make<$held>();",
                 held=fill("::testing::NiceMock<Mock$r>", r=m.result), member=getter_member(m))
            for m in getters))
    return banner(package.source, [comment]) + fill(
        MOCK_HEADER, dir=package.include_dir, base=base_name(name), ns=package.namespace,
        features=("\n" + include_block(fill("zeld/testing/Mock$f.h", f=f) for f in features))
        if features else "", mock=mock, defaults=defaults, methods=lines(methods), held=held)


def mocks_header(package):
    return banner(package.source, ["Every gMock class of the package, MockI<Name> for each "
                                   "interface I<Name>."]) + "#pragma once\n\n" + include_block(
        fill("zeld/testing/Mock$i.h", i=i) for i in package.interfaces)


def quiet_methods(cpp, interface):
    return lines(fill("  ::ndk::ScopedAStatus $name($params) override { return "
                      "::ndk::ScopedAStatus::ok(); }", name=m.name, params=cpp.unnamed_params(m))
                 for m in interface.methods)


def quiet_services(package, cpp):
    """A service of every interface whose every method does nothing."""
    names = sorted(package.interfaces)
    comment = ("A service of every interface of the package, Quiet<Interface>, whose every method "
               "answers ok and leaves its result at its default: what a benchmark serves when it "
               "measures the transport, what fuzzService hands a service where a method takes an "
               "interface, and a base for a test's service that overrides a few methods.")
    classes = "".join(fill(QUIET_CLASS, I=n, base=base_name(n),
                           methods=quiet_methods(cpp, package.interfaces[n])) for n in names)
    return banner(package.source, [comment]) + fill(
        QUIET_SERVICES, ns=package.namespace, classes=classes,
        headers=include_block(fill("$dir/Bn$base.h", dir=package.include_dir, base=base_name(i))
                              for i in package.interfaces))


def local_services(package):
    """The quiet service of the interface a descriptor names, for fuzzService."""
    comment = ("A new quiet service (zeld/testing/quiet_services.h) of the interface a descriptor "
               "names: what fuzzService hands a service where a method takes an interface. See "
               "local_services.h.")
    choices = lines(fill("  if (std::strcmp(descriptor, $n::descriptor) == 0) return "
                         "::ndk::SharedRefBase::make<Quiet$n>();", n=n)
                    for n in sorted(package.interfaces))
    return banner(package.source, [comment]) + fill(
        LOCAL_SERVICES, ns=package.namespace, choices=choices)
