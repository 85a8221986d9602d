"""The platform stand-in's record sources (platform/gnss/src/generated/gnss_types.cpp): the
records of the platform's package that api.txt lists as (platform), with the fields it gives
them. The platform knows nothing of this package: the file includes only the platform's own
headers and helpers."""

import sys

from .cpp import PLATFORM_INCLUDE_DIR
from .source import PLATFORM_PACKAGE
from .text import banner, fill, include_block, lines

# The parcel call of each field type a platform record holds here.
PARCEL_CALLS = {"int": "Int32", "long": "Int64", "float": "Float", "double": "Double"}

GNSS_TYPES = """\
${headers}
#include "record_envelope.h"
#include "record_text.h"

#include <tuple>

namespace aidl::android::hardware::gnss {
${records}
}  // namespace aidl::android::hardware::gnss
"""

RECORD = """
const char* ${name}::descriptor = "${package}.${name}";

binder_status_t ${name}::readFromParcel(const AParcel* parcel) {
  return internal::readEnvelope(parcel, {
${reads}  });
}

binder_status_t ${name}::writeToParcel(AParcel* parcel) const {
  return internal::writeEnvelope(parcel, {
${writes}  });
}

namespace {
auto fieldsOf(const ${name}& r) { return std::tie(${tied}); }
}  // namespace

bool ${name}::operator==(const ${name}& rhs) const { return fieldsOf(*this) == fieldsOf(rhs); }

bool ${name}::operator<(const ${name}& rhs) const { return fieldsOf(*this) < fieldsOf(rhs); }

std::string ${name}::toString() const {
  using internal::numberText;
  return ${texts} + "}";
}
"""


def field_io(package, record, t, name):
    """(read, write, text) of one field."""
    if t in PARCEL_CALLS:
        call = PARCEL_CALLS[t]
        return (fill("AParcel_read$call(parcel, &$name)", call=call, name=name),
                fill("AParcel_write$call(parcel, $name)", call=call, name=name),
                fill("numberText($name)", name=name))
    nested = package.records.get(t)
    if nested is not None and nested.platform:
        return (fill("internal::readNestedRecord(parcel, &$name)", name=name),
                fill("internal::writeNestedRecord(parcel, $name)", name=name),
                fill("$name.toString()", name=name))
    sys.exit(fill("field $name of the platform's $record is a $t; the stand-in's records hold "
                  "numbers and other platform records only", name=name, record=record.name, t=t))


def record_source(package, record):
    io = [field_io(package, record, t, n) for t, n in record.fields]
    texts = " + ".join(fill('"$label$name: " + $text', label=", " if i else record.name + "{",
                            name=n, text=text)
                       for i, ((_, n), (_, _, text)) in enumerate(zip(record.fields, io)))
    return fill(RECORD, name=record.name, package=PLATFORM_PACKAGE,
                reads=lines(fill("      [&] { return $read; },", read=read) for read, _, _ in io),
                writes=lines(fill("      [&] { return $write; },", write=w) for _, w, _ in io),
                tied=", ".join("r." + n for _, n in record.fields), texts=texts)


def gnss_types(package):
    records = sorted((r for r in package.records.values() if r.platform), key=lambda r: r.name)
    comment = fill("The records of the platform's package $platform that this stand-in carries, "
                   "with the fields the source lists for them: each read and written in the record "
                   "envelope (record_envelope.h), compared field by field, printed as "
                   "\"Name{field: value, ...}\".", platform=PLATFORM_PACKAGE)
    return banner(package.source, [comment]) + fill(
        GNSS_TYPES, records="".join(record_source(package, r) for r in records),
        headers=include_block(fill("$dir/$name.h", dir=PLATFORM_INCLUDE_DIR, name=r.name)
                              for r in records))
