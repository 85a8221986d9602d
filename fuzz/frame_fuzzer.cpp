// Feeds arbitrary bytes to the transport's frame decoder, as a hostile peer's socket would.
//   1. The first four bytes are a frame kind, the rest a payload: a decoded TRANSACTION or REPLY
//      must encode back to the same payload.
//   2. The whole input is a stream for FrameReader, fed at once and fed in pieces whose sizes
//      come from the input: both must give the same frames, then the same verdict.
#include "transport/frame.h"

#include <cstring>
#include <variant>

namespace {

using binder_transport::Frame;
using binder_transport::FrameReader;

void checkPayloadRoundTrip(const uint8_t* data, size_t size) {
  if (size < 4) return;
  uint32_t kind = 0;
  std::memcpy(&kind, data, sizeof(kind));
  Frame frame;
  if (!binder_transport::decodeFrame(kind, data + 4, size - 4, &frame)) return;

  std::vector<uint8_t> encoded;
  if (const auto* t = std::get_if<binder_transport::TransactionFrame>(&frame)) {
    binder_transport::ParcelView view{t->data.data(), t->data.size(), &t->objects};
    if (!binder_transport::encodeTransaction(*t, view, &encoded)) __builtin_trap();
  } else if (const auto* r = std::get_if<binder_transport::ReplyFrame>(&frame)) {
    binder_transport::ParcelView view{r->data.data(), r->data.size(), &r->objects};
    if (!binder_transport::encodeReply(r->transactionId, r->status, view, &encoded))
      __builtin_trap();
  } else {
    return;
  }
  // The encoding carries the 8-byte header before the payload it was decoded from.
  if (encoded.size() != size - 4 + 8 || std::memcmp(encoded.data() + 8, data + 4, size - 4) != 0) {
    __builtin_trap();
  }
}

// What a reader made of a stream: each frame's kind and parcel bytes, then its last verdict.
struct Outcome {
  std::vector<size_t> kinds;
  std::vector<std::vector<uint8_t>> parcels;
  FrameReader::Result last = FrameReader::Result::kWouldBlock;
};

void drain(FrameReader* reader, Outcome* out) {
  for (;;) {
    Frame frame;
    const FrameReader::Result result = reader->next(&frame);
    out->last = result;
    if (result != FrameReader::Result::kFrame) return;
    out->kinds.push_back(frame.index());
    std::vector<uint8_t> bytes;
    if (const auto* t = std::get_if<binder_transport::TransactionFrame>(&frame)) {
      bytes.assign(t->data.begin(), t->data.end());
    } else if (const auto* r = std::get_if<binder_transport::ReplyFrame>(&frame)) {
      bytes.assign(r->data.begin(), r->data.end());
    }
    out->parcels.push_back(std::move(bytes));
  }
}

void checkStream(const uint8_t* data, size_t size) {
  Outcome whole;
  FrameReader at_once;
  at_once.feed(data, size);
  drain(&at_once, &whole);

  Outcome pieces;
  FrameReader piecewise;
  size_t at = 0;
  size_t seed = size > 0 ? data[0] : 0;
  while (at < size && pieces.last != FrameReader::Result::kMalformed) {
    seed = seed * 1103515245 + 12345;
    const size_t piece = std::min(size - at, 1 + (seed >> 16) % 300);
    piecewise.feed(data + at, piece);
    at += piece;
    drain(&piecewise, &pieces);
  }
  if (whole.kinds != pieces.kinds || whole.parcels != pieces.parcels) __builtin_trap();
  if ((whole.last == FrameReader::Result::kMalformed) !=
      (pieces.last == FrameReader::Result::kMalformed)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  checkPayloadRoundTrip(data, size);
  checkStream(data, size);
  return 0;
}
