"""Sources of the library: src/<Interface>.cpp (the method table; the identity, binder class and
meta methods every interface shares, each forwarding to src/bindings/interface.h; one-line Bp
and Default bodies; nested records' field lists) and src/<Record>.cpp (a field list)."""

from .cpp import base_name, nested_in_order, snake
from .source import named_types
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

const char* ${I}::descriptor = "${package}.${I}";

namespace {
using Self = ${I};
${kinds}
constexpr auto kMethods = std::make_tuple(${entries});
using Proxy = bindings::Proxy<${BP}, kMethods>;
// Stops the build, naming the method, where the table's codes do not run 1..n.
[[maybe_unused]] constexpr bool kCodesInOrder =
    bindings::checkCodeOrder<bindings::FirstOutOfOrder<kMethods>::type>();

binder_status_t onTransact(AIBinder* binder, transaction_code_t code, const AParcel* in,
                           AParcel* out) {
  return bindings::dispatch<${I}, ${BN}, kMethods>(binder, code, in, out);
}

// ${class_note}
AIBinder_Class* const binderClass = ::ndk::ICInterface::defineClass(${I}::descriptor, onTransact);
${nested_fields}}  // namespace

${nested_members}template <>
const catalog::Interface& bindings::interfaceDescription<${I}>() {
  static const catalog::Interface description{
      ${I}::descriptor, bindings::typeNameFromDescriptor(${I}::descriptor),
      bindings::describeMethods(kMethods), &bindings::typeOf<std::shared_ptr<${I}>>(),
      [](AIBinder* binder) {
        return binder != nullptr && AIBinder_associateClass(binder, binderClass);
      }};
  return description;
}

const std::string ${I}::hash = bindings::kPackageHash;
std::shared_ptr<${I}> ${I}::default_impl;
${I}::${I}() = default;
${I}::~${I}() = default;
std::shared_ptr<${I}> ${I}::fromBinder(const ::ndk::SpAIBinder& binder) {
  return bindings::fromBinder<${I}, ${BP}>(binderClass, binder);
}
binder_status_t ${I}::writeToParcel(AParcel* parcel, const std::shared_ptr<${I}>& instance) {
  return bindings::writeReference(parcel, instance);
}
binder_status_t ${I}::readFromParcel(const AParcel* parcel, std::shared_ptr<${I}>* instance) {
  return bindings::readReference(parcel, instance);
}
bool ${I}::setDefaultImpl(const std::shared_ptr<${I}>& impl) {
  return bindings::setDefaultImpl(impl);
}
const std::shared_ptr<${I}>& ${I}::getDefaultImpl() { return default_impl; }

TransactionLogFunction ${BP}::logFunc;
${BP}::${BP}(const ::ndk::SpAIBinder& binder) : BpCInterface(binder) {}
${BP}::~${BP}() = default;
::ndk::ScopedAStatus ${BP}::getInterfaceVersion(int32_t* _aidl_return) {
  return Proxy::interfaceVersion<Self>(*this, _aidl_return);
}
::ndk::ScopedAStatus ${BP}::getInterfaceHash(std::string* _aidl_return) {
  return Proxy::interfaceHash<Self>(*this, _aidl_return);
}
${proxy_bodies}
TransactionLogFunction ${BN}::logFunc;
${BN}::${BN}() = default;
${BN}::~${BN}() = default;
::ndk::SpAIBinder ${BN}::createBinder() { return bindings::createBinder(binderClass, this); }
::ndk::ScopedAStatus ${BN}::getInterfaceVersion(int32_t* _aidl_return) {
  *_aidl_return = Self::version;
  return ::ndk::ScopedAStatus::ok();
}
::ndk::ScopedAStatus ${BN}::getInterfaceHash(std::string* _aidl_return) {
  *_aidl_return = Self::hash;
  return ::ndk::ScopedAStatus::ok();
}

::ndk::ScopedAStatus ${I}Default::getInterfaceVersion(int32_t* _aidl_return) {
  *_aidl_return = 0;
  return ::ndk::ScopedAStatus::ok();
}
::ndk::ScopedAStatus ${I}Default::getInterfaceHash(std::string* _aidl_return) {
  *_aidl_return = "";
  return ::ndk::ScopedAStatus::ok();
}
::ndk::SpAIBinder ${I}Default::asBinder() { return ::ndk::SpAIBinder(); }
bool ${I}Default::isRemote() { return false; }
${default_bodies}
}  // namespace ${ns}
"""

NESTED_FIELDS = """
namespace ${space} {
using Self = ${type};
constexpr auto kFields = ${fields};
}  // namespace ${space}
"""

# One line here; clang-format wraps it.
CLASS_NOTE = ("Defined at load; the class layer also sets the dump and shell-command callbacks on "
              "a class it got. A null class leaves the interface unable to hand out binders.")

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
        package=package.name, class_note=CLASS_NOTE,
        referenced=include_block(fill("$dir/$i.h", dir=package.include_dir, i=i)
                                 for i in referenced) + "\n" if referenced else "",
        record='#include "bindings/record.h"\n' if nested else "", kinds=kinds,
        entries=", ".join(method_entry(m) for m in interface.methods),
        nested_fields=nested_fields, nested_members=nested_members + "\n" if nested else "",
        proxy_bodies=proxy_bodies, default_bodies=default_bodies)
