// zeldctl decode: a captured request or reply, decoded into named, typed values.
#include "commands.h"

#include <iostream>

namespace zeldctl {
namespace {

// The most decode reads from standard input: the hex of the largest parcel, with room for spaces
// and line breaks.
constexpr size_t kMaxDecodeInput = 4 * 1024 * 1024;

// What `in` holds, up to `limit` bytes; more is a usage error.
std::string readAtMost(std::istream& in, size_t limit) {
  std::string text(limit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > limit) {
    fail(kExitUsage, "bytes: more than " + std::to_string(limit) + " bytes on standard input");
  }
  return text;
}

// A request captured whole (the wire trace records it so) starts with the interface token: it is
// skipped, so that offsets still count from the first captured byte. Bytes that start with no
// token are the arguments alone.
void skipInterfaceToken(const catalog::Interface& interface, AParcel* parcel) {
  std::optional<std::string> token = readInterfaceToken(parcel);
  if (token && *token == interface.descriptor) return;
  if (token && catalog::findInterface(*token) != nullptr) {
    fail(kExitUsage, "these bytes are a request to " + *token + ", not to " + interface.name);
  }
  (void)AParcel_setDataPosition(parcel, 0);
}

}  // namespace

int runDecode(const Options& options, const std::string& interfaceName, const std::string& code,
              const std::string& direction, const std::string& hex) {
  const catalog::Interface& interface = interfaceNamed(interfaceName);
  const catalog::Method& method = methodNamed(interface, code);
  if (direction != "request" && direction != "reply") {
    fail(kExitUsage, "expected request or reply, got \"" + direction + "\"");
  }
  if (direction == "reply" && method.oneway) {
    fail(kExitUsage, std::string(method.name) + " is oneway: it has no reply");
  }
  const std::string text = hex.empty() || hex == "-" ? readAtMost(std::cin, kMaxDecodeInput) : hex;
  std::string error;
  std::optional<Bytes> bytes = parseHex(text, &error);
  if (!bytes) fail(kExitUsage, "bytes: " + error);
  ndk::ScopedAParcel parcel = parcelOf(*bytes);
  if (direction == "request") skipInterfaceToken(interface, parcel.get());
  const Decoded decoded = direction == "request" ? decodeRequest(method, parcel.get())
                                                 : decodeReply(method, parcel.get());
  Json out{{"interface", interface.name}, {"method", method.name}};
  if (decoded.hasStatus) out["status"] = decoded.status;
  if (direction == "request") {
    out["arguments"] = argumentsJson(method, decoded.values);
  } else if (method.result != nullptr && !decoded.values.empty()) {
    out["result"] = valueJson(*method.result, decoded.values[0]);
  }
  if (!decoded.ok) {
    out["error"] = {{"where", decoded.where}, {"offset", decoded.offset}, {"why", decoded.why}};
  } else if (!decoded.why.empty()) {
    out["note"] = decoded.why;
  }
  if (options.json) {
    printJson(out);
  } else {
    std::cout << interface.name << "." << method.name << " " << direction << "\n";
    if (decoded.hasStatus) std::cout << "  status: " << decoded.status << "\n";
    if (direction == "request") {
      for (size_t i = 0; i < decoded.values.size(); ++i) {
        std::cout << "  argument " << i + 1 << " (" << method.argumentTypes[i]
                  << "): " << out["arguments"][i].dump() << "\n";
      }
    } else if (out.contains("result")) {
      std::cout << "  result (" << method.resultType << "): " << out["result"].dump() << "\n";
    }
    if (!decoded.ok) {
      std::cout << "  does not decode: " << decoded.where << ", at byte " << decoded.offset << ": "
                << decoded.why << "\n";
    } else if (!decoded.why.empty()) {
      std::cout << "  note: " << decoded.why << "\n";
    }
  }
  return decoded.ok ? 0 : kExitFailed;
}

}  // namespace zeldctl
