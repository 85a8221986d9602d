// Feeds arbitrary payloads to the transport's frame decoder, as a hostile peer's socket would:
// the first four bytes are the frame kind, the rest the payload. A decoded TRANSACTION or REPLY
// must encode back to the same payload.
#include "transport/frame.h"

#include <cstring>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t kind = 0;
  std::memcpy(&kind, data, sizeof(kind));
  binder_transport::Frame frame;
  if (!binder_transport::decodeFrame(kind, data + 4, size - 4, &frame)) return 0;

  std::vector<uint8_t> encoded;
  if (const auto* t = std::get_if<binder_transport::TransactionFrame>(&frame)) {
    binder_transport::ParcelView view{t->data.data(), t->data.size(), &t->objects};
    if (!binder_transport::encodeTransaction(*t, view, &encoded)) __builtin_trap();
  } else if (const auto* r = std::get_if<binder_transport::ReplyFrame>(&frame)) {
    binder_transport::ParcelView view{r->data.data(), r->data.size(), &r->objects};
    if (!binder_transport::encodeReply(r->transaction_id, r->status, view, &encoded))
      __builtin_trap();
  } else {
    return 0;
  }
  // The encoding carries the 8-byte header before the payload it was decoded from.
  if (encoded.size() != size - 4 + 8 || std::memcmp(encoded.data() + 8, data + 4, size - 4) != 0) {
    __builtin_trap();
  }
  return 0;
}
