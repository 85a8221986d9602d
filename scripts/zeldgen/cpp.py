"""C++ spellings of the package's types, and what a declaration needs included."""

import re

from .source import PRIMITIVES, element_of, named_types
from .text import fill

BY_VALUE = {"int", "long", "float", "double", "boolean", "byte", "char"}
DEFAULTS = {
    "int32_t": " = 0", "int64_t": " = 0", "float": " = 0.0f", "double": " = 0.0",
    "bool": " = false", "int8_t": " = 0", "char16_t": " = u'\\0'",
}
PLATFORM_NAMESPACE = "::aidl::android::hardware::gnss::"
PLATFORM_INCLUDE_DIR = "aidl/android/hardware/gnss"


class Cpp:
    """C++ spellings of the package's types; `scope` goes before the package's own names when the
    code is written outside the package's namespace."""

    def __init__(self, package, scope=""):
        self.package = package
        self.scope = scope

    def type(self, t):
        element, length = element_of(t)
        if element is not None:
            inner = "uint8_t" if element == "byte" else self.type(element)
            if length:
                return fill("std::array<$inner, $length>", inner=inner, length=length)
            return fill("std::vector<$inner>", inner=inner)
        if t in PRIMITIVES:
            return PRIMITIVES[t]
        if t in self.package.interfaces:
            return fill("std::shared_ptr<$scope$t>", scope=self.scope, t=t)
        record = self.package.records.get(t)
        if record is not None and record.platform:
            return PLATFORM_NAMESPACE + t
        return self.scope + t.replace(".", "::")

    def by_value(self, t):
        return t in BY_VALUE or t in self.package.enums

    def param(self, t, name):
        return self.unnamed_param(t) + " in_" + name

    def unnamed_param(self, t):
        return self.type(t) if self.by_value(t) else fill("const $t&", t=self.type(t))

    def params(self, method):
        out = [self.param(t, n) for t, n in method.params]
        if method.result:
            out.append(self.type(method.result) + "* _aidl_return")
        return ", ".join(out)

    def unnamed_params(self, method):
        out = [self.unnamed_param(t) for t, _ in method.params]
        if method.result:
            out.append(self.type(method.result) + "*")
        return ", ".join(out)

    def arguments(self, method):
        out = ["in_" + n for _, n in method.params]
        if method.result:
            out.append("_aidl_return")
        return ", ".join(out)

    def field(self, t, name):
        cpp = self.type(t)
        if cpp.startswith("std::array"):
            default = " = {}"
        elif t in self.package.enums:
            default = "{}"
        else:
            default = DEFAULTS.get(cpp, "")
        return fill("$cpp $name$default;", cpp=cpp, name=name, default=default)


class Uses:
    """What a declaration needs: the headers of the top-level types it names, the interfaces it
    refers to (declared ahead) and the standard headers."""

    def __init__(self, package):
        self.package = package
        self.headers = set()  # include paths
        self.interfaces = set()
        self.std = {"cstdint", "string"}

    def add(self, t, owner):
        element, length = element_of(t)
        if element is not None:
            self.std.add("array" if length else "vector")
            self.add(element, owner)
            return
        top = t.split(".")[0]
        if t in PRIMITIVES:
            return
        if t in self.package.interfaces:
            self.interfaces.add(t)
        elif top == owner:
            return  # declared in the same header
        elif t in self.package.records and self.package.records[t].platform:
            self.headers.add(fill("$dir/$t.h", dir=PLATFORM_INCLUDE_DIR, t=t))
        else:  # a top-level record or enumeration, or a type nested in another interface
            self.headers.add(fill("$dir/$top.h", dir=self.package.include_dir, top=top))

    def add_record(self, record, owner):
        for t, _ in record.fields:
            self.add(t, owner)


def nested_in_order(package, interface):
    """The interface's nested records in the order its methods first reach them, each after the
    records it holds (a member of a class type must be declared before it)."""
    order, seen = [], set()

    def visit(t):
        for name in named_types(t):
            record = package.records.get(name)
            if record is None or name in seen:
                continue
            seen.add(name)
            for ft, _ in record.fields:
                visit(ft)
            if record.owner == interface.name:
                order.append(record)

    for m in interface.methods:
        for t in m.types():
            visit(t)
    for name in sorted(package.records):
        if package.records[name].owner == interface.name and name not in seen:
            visit(name)
    return order


def snake(name):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


def lower_camel(name):
    """"ZeldGeofenceInterface" -> "zeldGeofenceInterface", "PDRInterface" -> "pdrInterface"."""
    m = re.match(r"([A-Z]+)(?=[A-Z][a-z])|[A-Z]+", name)
    return name[:m.end()].lower() + name[m.end():]


def base_name(interface_name):
    """"IZeldLbs" -> "ZeldLbs", the stem of BnZeldLbs and BpZeldLbs."""
    return interface_name[1:]


def served_getters(package, interface):
    """The methods that take nothing and answer an interface: the root's feature getters."""
    return [m for m in interface.methods
            if not m.params and m.result in package.interfaces and m.result != interface.name]
