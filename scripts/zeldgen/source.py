"""The source: the package's API as `zeldctl dump-api` prints it, parameter names included.

parse() reads api/<package>/<version>/api.txt and refuses, naming the file and line, anything
the bindings could not be built from. The package's name and version come from the file's
directory; its first line repeats them with the package's hash, which must be the hash recorded
for that frozen version beside the file (.hash), as the hash is part of the wire contract."""

import os
import re

from .text import fill

PLATFORM_PACKAGE = "android.hardware.gnss"

PRIMITIVES = {
    "int": "int32_t", "long": "int64_t", "float": "float", "double": "double",
    "boolean": "bool", "byte": "int8_t", "char": "char16_t", "String": "std::string",
}


class ParseError(Exception):
    def __init__(self, path, line, message):
        super().__init__(fill("$path:$line: $message", path=path, line=line, message=message))
        self.path, self.line, self.message = path, line, message


class Method:
    def __init__(self, code, oneway, name, params, result, since, line):
        self.code, self.oneway, self.name = code, oneway, name
        self.since = since  # the package version that added the method
        self.params = params  # [(type, name)]
        self.result = result  # type or None
        self.line = line

    def types(self):
        return [t for t, _ in self.params] + ([self.result] if self.result else [])


class Nested:
    """A type that may be nested in an interface: "IOwner.Name", or a top-level "Name"."""

    @property
    def owner(self):  # the interface a nested type belongs to, or None
        return self.name.split(".")[0] if "." in self.name else None

    @property
    def short(self):
        return self.name.split(".")[-1]


class Interface:
    def __init__(self, name, line):
        self.name, self.line = name, line
        self.methods = []
        self.notes = []  # comment lines above the block in the source


class Record(Nested):
    def __init__(self, name, platform, line):
        self.name = name  # "CellInfo", "IGeofenceInterface.Point", "GnssLocation"
        self.platform, self.line = platform, line
        self.fields = []  # [(type, name)]
        self.field_lines = []
        self.notes = []


class Enum(Nested):
    def __init__(self, name, line):
        self.name = name  # "CorvaneStatus", "ICellFenceInterface.CellFenceSwitchStatus"; an int32
        self.line = line
        self.notes = []


class Package:
    def __init__(self, name, version, source):
        self.name, self.version = name, version
        self.source = source  # the source's path relative to the tree, for the generated mark
        self.hash = None
        self.interfaces = {}
        self.records = {}
        self.enums = {}
        self.root = None  # the interface every other one is reached from
        self.root_callbacks = []  # the interfaces the root is handed

    @property
    def namespace(self):
        return "aidl::" + self.name.replace(".", "::")

    @property
    def include_dir(self):
        return "aidl/" + self.name.replace(".", "/")


def element_of(type_name):
    """("T", "") for "T[]", ("T", "N") for "T[N]", (None, None) for a type that is no array."""
    m = re.match(r"(.*)\[(\d*)\]$", type_name)
    return (m.group(1), m.group(2)) if m else (None, None)


def named_types(t):
    element, _ = element_of(t)
    return named_types(element) if element is not None else [t]


def location_of(path):
    """(package, version) from api/<package>/<version>/api.txt."""
    version_dir = os.path.dirname(os.path.abspath(path))
    version = os.path.basename(version_dir)
    package = os.path.basename(os.path.dirname(version_dir))
    if not version.isdigit():
        raise ParseError(path, 1, "the source lives in api/<package>/<version>/")
    return package, int(version)


def recorded_hash(path):
    hash_path = os.path.join(os.path.dirname(path), ".hash")
    if not os.path.exists(hash_path):
        raise ParseError(path, 1, fill("no hash is recorded for this version ($file)",
                                       file=hash_path))
    with open(hash_path, encoding="utf-8") as f:
        return f.read().strip()


class Parser:
    def __init__(self, path, relative):
        self.path = path
        name, version = location_of(path)
        self.package = Package(name, version, relative)
        self.block = None
        self.notes = []

    def fail(self, number, message):
        raise ParseError(self.path, number, message)

    def declare(self, types, declared, number):
        if declared.name in types:
            self.fail(number, declared.name + " is declared twice")
        types[declared.name] = declared
        declared.notes, self.notes = self.notes, []
        self.block = declared

    def header(self, line):
        package = self.package
        m = re.match(r"// (\S+) version (\d+), hash (\S+)$", line)
        if not m:
            self.fail(1, fill("the first line is `// $name version $version, hash <40 hex digits>`",
                              name=package.name, version=package.version))
        if m.group(1) != package.name or int(m.group(2)) != package.version:
            self.fail(1, fill("the first line names $named version $named_version, but the file is "
                              "that of $name version $version", named=m.group(1),
                              named_version=m.group(2), name=package.name,
                              version=package.version))
        if not re.match(r"[0-9a-f]{40}$", m.group(3)):
            self.fail(1, "the hash is 40 lower-case hex digits: " + repr(m.group(3)))
        expected = recorded_hash(self.path)
        if m.group(3) != expected:
            self.fail(1, fill("hash $hash is not the one recorded for frozen version $version "
                              "($expected); a frozen version's hash never changes",
                              hash=m.group(3), version=package.version, expected=expected))
        package.hash = m.group(3)

    def block_line(self, line, number):
        package = self.package
        escaped = re.escape(package.name)
        m = re.match(r"interface " + escaped + r"\.(\w+) \{$", line)
        if m:
            return self.declare(package.interfaces, Interface(m.group(1), number), number)
        m = re.match(r"record ([\w.]+?)\.([A-Z][\w.]*)( \(platform\))? \{$", line)
        if m:
            platform = bool(m.group(3))
            if m.group(1) != (PLATFORM_PACKAGE if platform else package.name):
                self.fail(number, "a record of another package must be marked (platform)")
            return self.declare(package.records, Record(m.group(2), platform, number), number)
        m = re.match(r"enum " + escaped + r"\.([A-Z][\w.]*) : int \{$", line)
        if m:
            return self.declare(package.enums, Enum(m.group(1), number), number)
        if line == "}":
            self.block = None
        elif isinstance(self.block, Interface):
            self.method(line, number)
        elif isinstance(self.block, Record):
            m = re.match(r"  ([\w.\[\]]+) (\w+);$", line)
            if not m:
                self.fail(number, "expected `<type> <name>;`")
            self.block.fields.append((m.group(1), m.group(2)))
            self.block.field_lines.append(number)
        elif isinstance(self.block, Enum):
            self.fail(number, "enumerations carry no enumerators: the catalog has no place for "
                              "them")
        else:
            self.fail(number, "unexpected line")

    def method(self, line, number):
        version = self.package.version
        m = re.match(r"  (\d+) (oneway )?(\w+)\(([^)]*)\)(?: -> ([\w.\[\]]+))?(?: since (\d+))?$",
                     line)
        if not m:
            self.fail(number, "expected `<code> [oneway] <name>(<type> <name>, ...) [-> <type>] "
                              "[since <version>]`")
        params = []
        for param in filter(None, (p.strip() for p in m.group(4).split(","))):
            pm = re.match(r"([\w.\[\]]+) (\w+)$", param)
            if not pm:
                self.fail(number, "a parameter is `<type> <name>`: " + repr(param))
            params.append((pm.group(1), pm.group(2)))
        since = int(m.group(6)) if m.group(6) else 1
        if m.group(6) and not 2 <= since <= version:
            self.fail(number, fill("`since` names a later version of the package than the first, "
                                   "up to $version", version=version))
        method = Method(int(m.group(1)), bool(m.group(2)), m.group(3), params, m.group(5), since,
                        number)
        methods = self.block.methods
        if method.code != len(methods) + 1:
            self.fail(number, fill("codes run 1..n in order: expected $code",
                                   code=len(methods) + 1))
        if method.oneway and method.result:
            self.fail(number, "a oneway method has no reply to carry a result")
        methods.append(method)

    def parse(self, text):
        lines = text.split("\n")
        self.header(lines[0])
        for number, line in enumerate(lines[1:], 2):
            if not line.strip():
                self.notes = []
            elif line.startswith("//"):
                self.notes.append(line[2:].strip())
            elif not line.lstrip().startswith("//"):
                self.block_line(line, number)
        self.check_types()
        self.find_root()
        return self.package

    def known(self, t):
        element, _ = element_of(t)
        if element is not None:
            return self.known(element)
        package = self.package
        return (t in PRIMITIVES or t in package.records or t in package.enums
                or t in package.interfaces)

    def check_types(self):
        package = self.package
        for i in package.interfaces.values():
            for m in i.methods:
                for t in m.types():
                    if not self.known(t):
                        self.fail(m.line, fill("$i.$m names an unknown type $t", i=i.name, m=m.name,
                                               t=t))
        for r in package.records.values():
            for (t, n), number in zip(r.fields, r.field_lines):
                if not self.known(t):
                    self.fail(number, fill("field $n of $r has an unknown type $t", n=n, r=r.name,
                                           t=t))
        for nested in list(package.records.values()) + list(package.enums.values()):
            if nested.owner and nested.owner not in package.interfaces and not getattr(
                    nested, "platform", False):
                self.fail(nested.line, fill("$name is nested in $owner, which is not an interface "
                                            "of the package; only interfaces hold nested types",
                                            name=nested.name, owner=nested.owner))

    def find_root(self):
        """The root is the one interface that no other interface names: the service's entry,
        from which every other interface is reached."""
        package = self.package
        named = {n for i in package.interfaces.values() for m in i.methods for t in m.types()
                 for n in named_types(t) if n != i.name}
        roots = sorted(set(package.interfaces) - named)
        if len(roots) != 1:
            self.fail(1, fill("exactly one interface must be named by no other (the root), not "
                              "$roots", roots=", ".join(roots) or "none"))
        package.root = package.interfaces[roots[0]]
        package.root_callbacks = sorted({t for m in package.root.methods for t, _ in m.params
                                         if t in package.interfaces})


def parse(path, relative=None):
    """The package described by the source at `path`; `relative` is the path the generated files
    name. Raises ParseError."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    return Parser(path, relative or path).parse(text)
