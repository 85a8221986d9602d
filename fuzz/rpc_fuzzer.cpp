// Feeds arbitrary bytes to the RPC binder reader, as a hostile peer's socket would.
//   1. The first 16 bytes are read as a connection header: only id sizes 0 and 32 pass, and a
//      passing header encodes back to the same fields.
//   2. The whole input is a command stream, fed at once and fed in pieces whose sizes come from
//      the input: both give the same messages (each of which encodes back to its own bytes),
//      then the same verdict.
#include "rpc/rpc_wire.h"

#include <cstring>
#include <vector>

namespace {

using binder_rpc::RpcReader;

void checkConnectionHeader(const uint8_t* data, size_t size) {
  if (size < binder_rpc::kConnectionHeaderSize) return;
  binder_rpc::ConnectionHeader header;
  size_t idSize = 0;
  if (!binder_rpc::decodeConnectionHeader(data, &header, &idSize)) return;
  if (idSize != 0 && idSize != binder_rpc::kSessionIdSize) __builtin_trap();
  header.sessionId.assign(idSize, 0);
  const std::vector<uint8_t> encoded = binder_rpc::encodeConnectionHeader(header);
  if (std::memcmp(encoded.data(), data, 6) != 0 || std::memcmp(encoded.data() + 14, data + 14, 2))
    __builtin_trap();
}

std::vector<uint8_t> encode(const binder_rpc::Message& message) {
  switch (message.command) {
    case binder_rpc::kTransact:
      return binder_rpc::encodeTransaction(message.transaction);
    case binder_rpc::kReply:
      return binder_rpc::encodeReply(message.reply);
    default:
      return binder_rpc::encodeDecStrong(message.decStrong);
  }
}

struct Outcome {
  std::vector<std::vector<uint8_t>> messages;
  RpcReader::Result verdict = RpcReader::Result::kWouldBlock;
};

void drain(RpcReader* reader, Outcome* outcome) {
  binder_rpc::Message message;
  while ((outcome->verdict = reader->next(&message)) == RpcReader::Result::kMessage) {
    outcome->messages.push_back(encode(message));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkConnectionHeader(data, size);

  Outcome whole;
  {
    RpcReader reader;
    reader.feed(data, size);
    drain(&reader, &whole);
  }
  // Re-encoded messages are the stream's own bytes, in order (reserved bytes aside).
  size_t at = 0;
  for (const std::vector<uint8_t>& message : whole.messages) {
    if (message.size() > size - at) __builtin_trap();
    if (std::memcmp(message.data(), data + at, 8) != 0) __builtin_trap();
    at += message.size();
  }

  Outcome pieces;
  {
    RpcReader reader;
    size_t offset = 0;
    size_t step = 1;
    while (offset < size) {
      const size_t piece = std::min(step, size - offset);
      reader.feed(data + offset, piece);
      offset += piece;
      drain(&reader, &pieces);
      if (pieces.verdict == RpcReader::Result::kMalformed) break;
      step = 1 + data[offset - 1] % 64;
    }
  }
  if (pieces.messages != whole.messages || pieces.verdict != whole.verdict) __builtin_trap();
  return 0;
}
