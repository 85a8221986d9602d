#include "bindings/text.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace aidl::vendor::tavlo::hardware::zeld::bindings {

const char* shortName(const char* descriptor) {
  const char* dot = std::strrchr(descriptor, '.');
  return dot == nullptr ? descriptor : dot + 1;
}

std::vector<std::string> splitNames(const char* names) {
  std::vector<std::string> out;
  std::string_view rest = names;
  while (!rest.empty()) {
    const size_t end = rest.find(' ');
    out.emplace_back(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }
  return out;
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char escape[8];
          std::snprintf(escape, sizeof(escape), "\\x%02x", c);
          out += escape;
        } else {
          out += static_cast<char>(c);  // UTF-8 passes through
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace aidl::vendor::tavlo::hardware::zeld::bindings
