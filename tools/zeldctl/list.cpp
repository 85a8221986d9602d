// zeldctl list: the package's interfaces, methods and records, from the library's tables.
#include "commands.h"

#include "zeldd_readings.h"

#include <iostream>

namespace zeldctl {
namespace {

Json methodJson(const catalog::Method& m) {
  return Json{{"code", m.code},
              {"name", m.name},
              {"kind", m.oneway ? "oneway" : "two-way"},
              {"arguments", m.argumentTypes},
              {"argument_names", m.argumentNames},
              {"result", m.result != nullptr ? Json(m.resultType) : Json(nullptr)}};
}

Json recordJson(const catalog::Type& r) {
  Json fields = Json::array();
  for (const catalog::Field& f : r.fields)
    fields.push_back({{"name", f.name}, {"type", f.type->name}});
  return Json{{"name", r.name}, {"descriptor", r.descriptor}, {"fields", fields}};
}

void collectRecords(const catalog::Type* type, std::vector<const catalog::Type*>* out) {
  if (type == nullptr) return;
  collectRecords(type->element, out);
  if (type->kind != catalog::Kind::kRecord) return;
  for (const catalog::Type* seen : *out) {
    if (seen == type) return;
  }
  out->push_back(type);
  for (const catalog::Field& f : type->fields) collectRecords(f.type, out);
}

}  // namespace

int runList(const Options& options, const std::string& only, bool explain) {
  std::vector<const catalog::Interface*> chosen;
  if (!only.empty()) {
    chosen.push_back(&interfaceNamed(only));
  } else {
    for (const catalog::Interface& i : catalog::interfaces()) chosen.push_back(&i);
  }
  std::vector<const catalog::Type*> records;
  for (const catalog::Interface* i : chosen) {
    for (const catalog::Method& m : i->methods) {
      for (const catalog::Type* a : m.arguments) collectRecords(a, &records);
      collectRecords(m.result, &records);
    }
  }
  if (options.json) {
    Json interfaces = Json::array();
    for (const catalog::Interface* i : chosen) {
      Json methods = Json::array();
      for (const catalog::Method& m : i->methods) {
        methods.push_back(methodJson(m));
        if (explain) methods.back()["zeldd_reads"] = meaningsOf(*i, m);
      }
      interfaces.push_back(
          {{"name", i->name}, {"descriptor", i->descriptor}, {"methods", methods}});
    }
    Json recordList = Json::array();
    for (const catalog::Type* r : records) recordList.push_back(recordJson(*r));
    printJson({{"interfaces", interfaces}, {"records", recordList}});
    return 0;
  }
  for (const catalog::Interface* i : chosen) {
    std::cout << i->name << "  (" << i->descriptor << ", " << i->methods.size()
              << (i->methods.size() == 1 ? " method)\n" : " methods)\n");
    for (const catalog::Method& m : i->methods) {
      std::cout << "  " << m.code << "\t" << (m.oneway ? "oneway " : "two-way") << "  " << m.name
                << "(";
      for (size_t a = 0; a < m.argumentTypes.size(); ++a) {
        std::cout << (a ? ", " : "") << m.argumentTypes[a];
        if (a < m.argumentNames.size()) std::cout << " " << m.argumentNames[a];
      }
      std::cout << ")" << (m.result != nullptr ? " -> " + m.resultType : "") << "\n";
      if (!explain) continue;
      for (const zeldd::Reading& reading : zeldd::readings()) {
        if (reading.method != i->name + "." + m.name) continue;
        std::cout << "      zeldd reads " << reading.where << ":";
        for (const zeldd::Meaning& meaning : reading.meanings) {
          std::cout << " " << meaning.value << " " << meaning.name;
        }
        std::cout << "\n";
      }
    }
  }
  if (!records.empty()) std::cout << "\nrecords:\n";
  for (const catalog::Type* r : records) {
    std::cout << "  " << r->name << " {";
    for (size_t f = 0; f < r->fields.size(); ++f) {
      std::cout << (f ? ", " : " ") << r->fields[f].type->name << " " << r->fields[f].name;
    }
    std::cout << " }\n";
  }
  return 0;
}

}  // namespace zeldctl
