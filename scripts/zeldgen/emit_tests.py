"""The library tests' recording implementations (tests/library/generated/recorders.h)."""

import sys

from .cpp import Cpp, base_name, served_getters
from .text import banner, fill, include_block, lines

RECORDERS = """\
#pragma once

#include "recording_impls.h"

${headers}
#include <memory>
#include <string>
#include <vector>

namespace zeld_test {
${classes}
}  // namespace zeld_test
"""

RECORDER = """
class Recording${base} : public zeld::Bn${base}, public CallLog {
 public:
${held}${features}${methods}};
"""

FEATURES = """\
  // What the getters answer, in code order (${first} first): each binder as its interface, null
  // until a test puts one here.
  std::vector<ndk::SpAIBinder> features = std::vector<ndk::SpAIBinder>(${count});

"""


def recorder_method(package, cpp, m, getters):
    if m in getters:
        return fill('  ndk::ScopedAStatus $name($params) override { return answerFeature(*this, '
                    '"$name", features[$index], _aidl_return); }', name=m.name,
                    params=cpp.params(m), index=getters.index(m))
    args = ["in_" + n for _, n in m.params]
    keep = "".join(fill("callback.set(in_$n); ", n=n) for t, n in m.params
                   if t in package.interfaces)
    if m.result:
        record = fill('recordCallWithResult("$name", $args)', name=m.name,
                      args=", ".join(["_aidl_return"] + args))
    else:
        record = fill("recordCall($args)", args=", ".join([fill('"$name"', name=m.name)] + args))
    return fill("  ndk::ScopedAStatus $name($params) override { ${keep}return $record; }",
                name=m.name, params=cpp.params(m), keep=keep, record=record)


def recorders(package):
    """Recording implementations for tests: each call is recorded as text and answered as the test
    chooses (CallLog in recording_impls.h); a method that is handed an interface keeps it as the
    object's `callback`; the root's getters answer the binders the test puts in `features`."""
    cpp = Cpp(package, "zeld::")
    names = sorted(package.interfaces)
    comment = ["Recording implementations of every interface: each call is recorded as",
               "\"name(arg, arg)\" and answered with the status and result the test chooses (see",
               "CallLog); an interface handed to a method is kept in `callback`; a getter of a",
               "feature object answers the binder the test put in `features`."]
    classes = ""
    for name in names:
        interface = package.interfaces[name]
        held = sorted({t for m in interface.methods for t, _ in m.params
                       if t in package.interfaces})
        if len(held) > 1:
            sys.exit(fill("$name is handed more than one kind of interface; its recorder keeps one",
                          name=name))
        getters = served_getters(package, interface)
        classes += fill(RECORDER, base=base_name(name), methods=lines(
            recorder_method(package, cpp, m, getters) for m in interface.methods),
            held=fill("  RegisteredCallback<zeld::$t> callback;\n\n", t=held[0]) if held else "",
            features=fill(FEATURES, first=getters[0].name, count=len(getters)) if getters else "")
    return banner(package.source, comment) + fill(
        RECORDERS, classes=classes,
        headers=include_block(fill("$dir/$i.h", dir=package.include_dir, i=i)
                              for i in package.interfaces))
