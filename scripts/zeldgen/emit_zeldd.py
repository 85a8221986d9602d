"""zeldd's fault layer (tools/zeldd/generated/fault_delegators.h): for every interface zeldd
serves (the root and the features its getters answer), a delegator whose every method asks
zeldd's fault hook (tools/zeldd/faults.h) before it forwards."""

from .cpp import Cpp, base_name, served_getters
from .text import banner, fill, include_block

FAULT_DELEGATORS = """\
#pragma once

#include "faults.h"

${headers}
#include <memory>
#include <utility>

namespace zeldd {
${classes}
}  // namespace zeldd
"""

FAULT_DELEGATOR = """
class ${I}FaultDelegator final : public ${scope}${I}Delegator {
 public:
  ${I}FaultDelegator(std::shared_ptr<${scope}${I}> impl, FaultHook& hook)
      : ${I}Delegator(std::move(impl)), hook_(hook) {}

${methods}
 private:
  FaultHook& hook_;
};

inline std::shared_ptr<${scope}${I}> withFaults(std::shared_ptr<${scope}${I}> impl,
                                                FaultHook& hook) {
  return ::ndk::SharedRefBase::make<${I}FaultDelegator>(std::move(impl), hook);
}
"""

FAULT_METHOD = """\
  ::ndk::ScopedAStatus ${name}(${params}) override {
    if (auto fault = hook_.before(descriptor, TRANSACTION_${name})) return std::move(*fault);
    return ${I}Delegator::${name}(${args});
  }
"""

# One line here; clang-format wraps it.
COMMENT = ("For every interface zeldd serves, I<Name>FaultDelegator: an I<Name>Delegator whose every "
           "method first asks the fault hook with the method's transaction code, answers the "
           "hook's status when it gives one, and else forwards to the held implementation; and "
           "withFaults(impl, hook), which wraps an implementation in it.")


def served(package):
    """The root and its features, by name."""
    return sorted({package.root.name} | {m.result for m in served_getters(package, package.root)})


def fault_delegators(package):
    scope = "::" + package.namespace + "::"
    cpp = Cpp(package, scope)
    classes = ""
    for name in served(package):
        interface = package.interfaces[name]
        methods = "".join(fill(FAULT_METHOD, name=m.name, params=cpp.params(m),
                               args=cpp.arguments(m), I=name) for m in interface.methods)
        classes += fill(FAULT_DELEGATOR, I=name, scope=scope, methods=methods)
    headers = include_block(fill("$dir/Bn$base.h", dir=package.include_dir, base=base_name(name))
                            for name in served(package))
    return banner(package.source, [COMMENT]) + fill(FAULT_DELEGATORS, headers=headers,
                                                    classes=classes)
