"""Public headers: I<Name>.h (the four classes), Bn<Name>.h with the delegator, Bp<Name>.h,
and a header for each top-level record and enumeration."""

from .cpp import Uses, base_name, nested_in_order
from .text import banner, fill, include_block, lines, with_notes

BINDER_HEADERS_INTERFACE = [
    "android/binder_auto_utils.h", "android/binder_ibinder.h", "android/binder_interface_utils.h",
    "android/binder_parcel.h", "android/binder_status.h",
]

RECORD_MEMBERS = """\
class ${name} {
 public:
${fields}
  static const char* descriptor;

  binder_status_t readFromParcel(const AParcel* parcel);
  binder_status_t writeToParcel(AParcel* parcel) const;

  bool operator==(const ${name}& other) const;
  bool operator<(const ${name}& other) const;
  bool operator!=(const ${name}& other) const { return !(*this == other); }
  bool operator>(const ${name}& other) const { return other < *this; }
  bool operator<=(const ${name}& other) const { return !(other < *this); }
  bool operator>=(const ${name}& other) const { return !(*this < other); }
  // "${name}{field: value, ...}"
  std::string toString() const;
};
"""

RECORD_HEADER = """\
#pragma once

${binder}
${uses}${std}
namespace ${ns} {

${ahead}${record}
}  // namespace ${ns}
"""

ENUM_HEADER = """\
#pragma once

#include <cstdint>

namespace ${ns} {

enum class ${name} : int32_t {};

}  // namespace ${ns}
"""

INTERFACE_HEADER = """\
#pragma once

${binder}
${uses}${log}
${std}
namespace ${ns} {

${ahead}class ${I} : public ::ndk::ICInterface {
 public:
  static const char* descriptor;
  static constexpr int32_t version = ${version};
  static const std::string hash;
  static std::shared_ptr<${I}> default_impl;

${nested}  // Transaction codes, in declaration order.
${codes}
  ${I}();
  virtual ~${I}();

  // The local object behind `binder`, or a new proxy; empty for null or another interface.
  static std::shared_ptr<${I}> fromBinder(const ::ndk::SpAIBinder& binder);
  // A reference as one strong binder; an empty pointer is a null binder.
  static binder_status_t writeToParcel(AParcel* parcel, const std::shared_ptr<${I}>& instance);
  static binder_status_t readFromParcel(const AParcel* parcel, std::shared_ptr<${I}>* instance);
  // Installs the fallback for methods a peer does not know; an empty pointer changes nothing.
  static bool setDefaultImpl(const std::shared_ptr<${I}>& impl);
  static const std::shared_ptr<${I}>& getDefaultImpl();

${pure}  virtual ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) = 0;
  virtual ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) = 0;
};

// Answers STATUS_UNKNOWN_TRANSACTION for every method; subclass it to give older peers a fallback.
class ${I}Default : public ${I} {
 public:
${overrides}  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;
  ::ndk::SpAIBinder asBinder() override;
  bool isRemote() override;
};

// Client side: every call is one transaction on the remote binder.
class ${BP} : public ::ndk::BpCInterface<${I}> {
 public:
  explicit ${BP}(const ::ndk::SpAIBinder& binder);
  virtual ~${BP}();

${overrides}  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) override;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) override;

  // When set, receives a record of every method call made through a proxy of this interface
  // (zeld/transaction_log.h); set it before the calls start.
  static ::${ns}::TransactionLogFunction logFunc;

  // The peer's answers, kept once known: -1 and "-1" mean not yet asked successfully.
  std::atomic<int32_t> cachedVersion{-1};
  std::string cachedHash = "-1";
  std::mutex cachedHashMutex;
};

// Service side: derive from it and implement the methods.
class ${BN} : public ::ndk::BnCInterface<${I}> {
 public:
  ${BN}();
  virtual ~${BN}();

  ::ndk::ScopedAStatus getInterfaceVersion(int32_t* _aidl_return) final;
  ::ndk::ScopedAStatus getInterfaceHash(std::string* _aidl_return) final;

  // When set, receives a record of every method call a stub of this interface answers, with
  // the caller's pid and uid (zeld/transaction_log.h); set it before the calls start.
  static ::${ns}::TransactionLogFunction logFunc;

 protected:
  ::ndk::SpAIBinder createBinder() override;
};

}  // namespace ${ns}
"""

DELEGATOR = """\
namespace ${ns} {

// ${note}
class ${I}Delegator : public ${BN} {
 public:
  // `impl` must not be null; it may be local or a proxy of another process.
  explicit ${I}Delegator(std::shared_ptr<${I}> impl) : impl_(std::move(impl)) {}

${forwards}
 protected:
  const std::shared_ptr<${I}>& impl() const { return impl_; }

 private:
  const std::shared_ptr<${I}> impl_;
};

}  // namespace ${ns}
"""


def indented(text, indent):
    return "".join(indent + line if line.strip() else line for line in text.splitlines(True))


def record_class(cpp, record, indent):
    fields = lines("  " + cpp.field(t, n) for t, n in record.fields)
    return indented(fill(RECORD_MEMBERS, name=record.short, fields=fields), indent)


def ahead(interfaces):
    """Declarations of the interfaces a header refers to, ahead of their use."""
    if not interfaces:
        return ""
    return lines(fill("class $i;", i=i) for i in sorted(interfaces)) + "\n"


def optional_block(paths):
    return include_block(paths) + "\n" if paths else ""


def record_header(package, cpp, record):
    uses = Uses(package)
    uses.add_record(record, record.name)
    if uses.interfaces:
        uses.std.add("memory")
    text = fill("Record $name of package $package: fields in wire order, read and written in the "
                "record envelope (int32 size, then the fields).", name=record.name,
                package=package.name)
    return banner(package.source, [with_notes(text, record)]) + fill(
        RECORD_HEADER, binder=include_block(["android/binder_parcel.h", "android/binder_status.h"]),
        uses=optional_block(uses.headers), std=include_block(uses.std), ns=package.namespace,
        ahead=ahead(uses.interfaces), record=record_class(cpp, record, ""))


def enum_header(package, enum):
    text = fill("Enumeration $name of package $package: an int32 on the wire. The package names "
                "no enumerators; any int32 value travels unchecked in both directions.",
                name=enum.name, package=package.name)
    return banner(package.source, [with_notes(text, enum)]) + fill(
        ENUM_HEADER, ns=package.namespace, name=enum.name)


def method_declarations(cpp, interface, prefix, suffix):
    return lines(fill("  ${prefix}::ndk::ScopedAStatus ${name}(${params})${suffix};", prefix=prefix,
                      name=m.name, params=cpp.params(m), suffix=suffix) for m in interface.methods)


def nested_declarations(package, cpp, interface, nested):
    out = ""
    for enum in sorted(package.enums.values(), key=lambda e: e.name):
        if enum.owner == interface.name:
            note = with_notes("Carried as its int32 value; the package names no enumerators, any "
                              "value passes.", enum)
            out += fill("  // $note\n  enum class $name : int32_t {};\n\n", note=note,
                        name=enum.short)
    for record in nested:
        note = with_notes(fill("Record $name: fields in wire order, in the record envelope.",
                               name=record.name), record)
        out += fill("  // $note\n", note=note) + record_class(cpp, record, "  ") + "\n"
    return out


def interface_header(package, cpp, interface):
    name = interface.name
    bp, bn = "Bp" + base_name(name), "Bn" + base_name(name)
    nested = nested_in_order(package, interface)
    uses = Uses(package)
    uses.std |= {"atomic", "memory", "mutex"}
    for m in interface.methods:
        for t in m.types():
            uses.add(t, name)
    for record in nested:
        uses.add_record(record, name)
    uses.interfaces.discard(name)
    codes = lines(fill("  static constexpr uint32_t TRANSACTION_$name = FIRST_CALL_TRANSACTION + "
                       "$index;", name=m.name, index=m.code - 1) for m in interface.methods)
    text = fill("The $name interface of package $package, version $version: the interface class, "
                "its proxy $bp, its stub base $bn and its default implementation.", name=name,
                package=package.name, version=package.version, bp=bp, bn=bn)
    return banner(package.source, [with_notes(text, interface)]) + fill(
        INTERFACE_HEADER, binder=include_block(BINDER_HEADERS_INTERFACE),
        uses=optional_block(uses.headers), log=include_block(["zeld/transaction_log.h"]),
        std=include_block(uses.std), ns=package.namespace, ahead=ahead(uses.interfaces), I=name,
        BP=bp, BN=bn, version=package.version,
        nested=nested_declarations(package, cpp, interface, nested), codes=codes,
        pure=method_declarations(cpp, interface, "virtual ", " = 0"),
        overrides=method_declarations(cpp, interface, "", " override"))


def class_header(package, cpp, interface, which):
    name = interface.name
    cls = which + base_name(name)
    role = ("the stub base that a service derives from" if which == "Bn"
            else fill("the proxy of a remote $name", name=name))
    where = fill("Device include path of $cls, $role;", cls=cls, role=role)
    declared = fill("the class is declared with its interface in $name.h.", name=name)
    if which == "Bn":
        declared += fill(" Also ${name}Delegator, a stub that forwards every method to another "
                         "$name.", name=name)
    # Each half on its own line where the first fits on one.
    comment = [where, declared] if len("// " + where) <= 100 else [where + " " + declared]
    out = banner(package.source, comment)
    out += fill("#pragma once\n\n#include <$dir/$name.h>\n", dir=package.include_dir, name=name)
    if which == "Bn":
        out += "\n" + include_block(["memory", "utility"]) + "\n"
        out += delegator(package, cpp, interface)
    return out


# One line here; clang-format wraps it.
DELEGATOR_NOTE = ("A ${BN} whose every method forwards to `impl`, unchanged, with its result: "
                  "derive from it and override the methods a wrapper changes (logs, checks, "
                  "counts), calling the delegator's own method to pass a call on. The version and "
                  "hash are the stub's, as for any service of this library.")


def delegator(package, cpp, interface):
    """A stub whose every method calls the same method of another object of the interface."""
    forwards = lines(fill("  ::ndk::ScopedAStatus $name($params) override { return "
                          "impl_->$name($args); }", name=m.name, params=cpp.params(m),
                          args=cpp.arguments(m)) for m in interface.methods)
    bn = "Bn" + base_name(interface.name)
    return fill(DELEGATOR, ns=package.namespace, I=interface.name, BN=bn, forwards=forwards,
                note=fill(DELEGATOR_NOTE, BN=bn))
