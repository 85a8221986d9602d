/*
 * Turns one line of a wire trace into a record, and a record into JSON or a line of text.
 * parseTraceLine splits the line and unpacks its payload without consulting the catalog;
 * decodeTraceLine then looks up the interface and method and reads the payload as a request or a
 * reply. formatPair decodes a call and its reply that way and joins them into one readable line.
 * What cannot be decoded is reported inside the result, next to the parts that could be.
 */
#include "trace_file.h"

#include <android/binder_ibinder.h>

#include <cstdio>
#include <ctime>
#include <sstream>

namespace zeldctl {
namespace {

// Fields are separated by whitespace, so an empty one is written "-" and a space has to be
// escaped: "a%20b" gives "a b". A "%" with fewer than two characters after it is copied as it
// stands.
std::string percentDecoded(const std::string& text) {
  if (text == "-") return "";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// These two codes at the top of the call range belong to methods AIDL adds to versioned
// interfaces, so they get names even when the catalog has no method for them.
const char* metaName(uint32_t code) {
  if (code == LAST_CALL_TRANSACTION) return "getInterfaceVersion";
  if (code == LAST_CALL_TRANSACTION - 1) return "getInterfaceHash";
  return nullptr;
}

std::string shortName(const std::string& descriptor) {
  const size_t dot = descriptor.rfind('.');
  return dot == std::string::npos ? descriptor : descriptor.substr(dot + 1);
}

// The status header comes first in the parcel, and a value follows only if it is ok. The else
// branch can assume the hash because the caller comes here only for codes metaName knows.
Json decodeMetaReply(uint32_t code, const AParcel* parcel) {
  Json out;
  ndk::ScopedAStatus status;
  if (AParcel_readStatusHeader(parcel, status.getR()) != STATUS_OK) {
    out["error"] = "status header does not decode";
    return out;
  }
  out["status"] = status.isOk() ? "ok" : status.getDescription();
  if (!status.isOk()) return out;
  if (code == LAST_CALL_TRANSACTION) {
    int32_t version = 0;
    if (AParcel_readInt32(parcel, &version) == STATUS_OK) out["result"] = version;
  } else {
    std::string hash;
    if (readString(parcel, &hash) == STATUS_OK) out["result"] = hash;
  }
  return out;
}

void addFailure(const Decoded& decoded, Json* out) {
  if (decoded.ok) return;
  (*out)["error"] = {{"where", decoded.where}, {"offset", decoded.offset}, {"why", decoded.why}};
}

// Local time of day from nanoseconds since the epoch, cut to microseconds: a remainder of
// 234567890 ns prints as .234567.
std::string clockText(int64_t timeNs) {
  const time_t seconds = static_cast<time_t>(timeNs / 1000000000);
  tm local{};
  localtime_r(&seconds, &local);
  char buffer[48];
  std::snprintf(buffer, sizeof(buffer), "%02d:%02d:%02d.%06lld", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<long long>((timeNs % 1000000000) / 1000));
  return buffer;
}

// A call's interface token as the host transport lays it out (three words, then the
// descriptor) or as an RPC session does (the descriptor alone), told apart by the descriptor the
// record names; the parcel is left just past it.
std::optional<std::string> tracedInterfaceToken(AParcel* parcel, const std::string& descriptor) {
  std::optional<std::string> host = readInterfaceToken(parcel);
  // Reading the host layout from an RPC parcel might still produce some string, so success alone
  // is not enough; it must equal the recorded descriptor.
  if (host && *host == descriptor) return host;
  AParcel_setDataPosition(parcel, 0);
  std::string rpc;
  if (readString(parcel, &rpc) == STATUS_OK && !rpc.empty() && rpc == descriptor) return rpc;
  AParcel_setDataPosition(parcel, 0);
  // Neither layout matched the descriptor. If the host layout was readable, it is read again so
  // that the position ends up past the token and the arguments can still be tried.
  return host ? readInterfaceToken(parcel) : std::nullopt;
}

}  // namespace

std::optional<TraceLine> parseTraceLine(const std::string& text, std::string* error) {
  std::istringstream in(text);
  std::string tag, dir, what, descriptor, hex;
  TraceLine line;
  in >> tag >> line.timeNs >> line.pid >> line.tid >> line.peer >> dir >> what >> line.number >>
      descriptor >> line.code >> line.flags >> line.status >> hex;
  // The stream fails on a missing field or a number that does not parse, so one test covers both.
  // Text after the hex field is not looked at.
  if (!in || tag != "T1" || (dir != "out" && dir != "in") || (what != "call" && what != "reply")) {
    *error = "not a trace record";
    return std::nullopt;
  }
  line.out = dir == "out";
  line.call = what == "call";
  line.descriptor = percentDecoded(descriptor);
  // "-" marks an empty payload and leaves `data` empty; otherwise parseHex explains a failure
  // through `error`.
  if (hex != "-") {
    std::optional<Bytes> bytes = parseHex(hex, error);
    if (!bytes) return std::nullopt;
    line.data = std::move(*bytes);
  }
  return line;
}

Json decodeTraceLine(const TraceLine& line) {
  Json out;
  out["interface"] = shortName(line.descriptor);
  const catalog::Interface* interface = catalog::findInterface(line.descriptor);
  const catalog::Method* method = interface != nullptr ? interface->method(line.code) : nullptr;
  const char* meta = metaName(line.code);
  // Falls back from the catalog's name to the built-in one, then to "code N", so "method" is a
  // string in every case, as formatPair requires.
  out["method"] = method != nullptr ? Json(method->name)
                  : meta != nullptr ? Json(meta)
                                    : Json("code " + std::to_string(line.code));
  ndk::ScopedAParcel parcel = parcelOf(line.data);
  if (line.call) {
    // Run even for an unknown method, so a bad token is still reported. It also moves the parcel
    // past the token, where decodeRequest has to start.
    std::optional<std::string> token = tracedInterfaceToken(parcel.get(), line.descriptor);
    if (!token) {
      out["error"] = {{"where", "interface token"}, {"offset", 0}, {"why", "does not decode"}};
      return out;
    }
    if (method == nullptr) return out;
    Decoded decoded = decodeRequest(*method, parcel.get());
    out["arguments"] = argumentsJson(*method, decoded.values);
    addFailure(decoded, &out);
    return out;
  }
  // The transaction itself failed, so its status is shown and the payload is not decoded.
  if (line.status != STATUS_OK) {
    out["status"] = statusName(line.status);
    return out;
  }
  if (meta != nullptr) {
    Json reply = decodeMetaReply(line.code, parcel.get());
    out.update(reply);
    return out;
  }
  if (method == nullptr) return out;
  Decoded decoded = decodeReply(*method, parcel.get());
  if (decoded.hasStatus) out["status"] = decoded.status;
  // The return value is the first decoded value. It is shown only if the whole reply decoded,
  // whereas the status above is kept even when the rest did not.
  if (decoded.ok && method->result != nullptr && !decoded.values.empty()) {
    out["result"] = valueJson(*method->result, decoded.values[0]);
  }
  addFailure(decoded, &out);
  return out;
}

std::string formatPair(const TraceLine& call, const TraceLine* reply) {
  const Json decoded = decodeTraceLine(call);
  // The arrow is drawn from the recording process: → for a call it sent, ← for one it received.
  std::string text = clockText(call.timeNs) + " " + std::to_string(call.pid) +
                     (call.out ? " → " : " ← ") + std::to_string(call.peer) + " " +
                     decoded["interface"].get<std::string>() + "." +
                     decoded["method"].get<std::string>() + "(";
  if (decoded.contains("arguments")) {
    bool first = true;
    for (const Json& a : decoded["arguments"]) {
      text += (first ? "" : ", ") + a.dump();
      first = false;
    }
  }
  text += ")";
  if (decoded.contains("error")) text += " [request: " + decoded["error"].dump() + "]";
  // Tested before the missing reply, because a oneway call gets none and would otherwise read as
  // still waiting.
  if ((call.flags & FLAG_ONEWAY) != 0) return text + " oneway";
  if (reply == nullptr) return text + " (no reply yet)";
  const Json answer = decodeTraceLine(*reply);
  // "?" stands for a reply whose status could not be read; the reason then follows in the [reply:
  // ...] part.
  text += " → " + (answer.contains("status") ? answer["status"].get<std::string>() : "?");
  if (answer.contains("result")) text += " " + answer["result"].dump();
  if (answer.contains("error")) text += " [reply: " + answer["error"].dump() + "]";
  char elapsed[32];
  // Nanoseconds to milliseconds: a difference of 1234567 prints as (1.23 ms).
  std::snprintf(elapsed, sizeof(elapsed), " (%.2f ms)",
                static_cast<double>(reply->timeNs - call.timeNs) / 1e6);
  return text + elapsed;
}

}  // namespace zeldctl
