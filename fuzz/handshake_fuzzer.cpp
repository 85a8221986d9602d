// Feeds arbitrary bytes to the handshake as the listener's side of a fresh socket would send
// them: the frames a FrameReader makes of them go through handshakeStep as the dialling side
// takes them (the peer's HELLO, then its WELCOME; what follows belongs to the connection). Fed
// at once and fed in pieces whose sizes come from the input, both must reach the same steps,
// and a HELLO taken is always of our version.
#include <algorithm>
#include <vector>

#include "transport/frame.h"
#include "transport/handshake.h"

namespace {

using binder_transport::Frame;
using binder_transport::FrameReader;
using binder_transport::HandshakeStep;
using binder_transport::HelloFrame;

struct Outcome {
  std::vector<HandshakeStep> steps;
  HelloFrame hello;
  bool done = false;  // welcomed, refused or broken: the handshake reads no more
};

void take(FrameReader* reader, Outcome* out) {
  while (!out->done) {
    Frame frame;
    const FrameReader::Result result = reader->next(&frame);
    if (result == FrameReader::Result::kWouldBlock) return;
    if (result != FrameReader::Result::kFrame) {
      out->steps.push_back(HandshakeStep::kBroken);
      out->done = true;
      return;
    }
    const bool expectHello = out->steps.empty();
    HelloFrame hello;
    const HandshakeStep step = binder_transport::handshakeStep(frame, expectHello, &hello);
    if (step == HandshakeStep::kHello) {
      if (!expectHello || hello.version != binder_transport::kHandshakeVersion) __builtin_trap();
      out->hello = hello;
    }
    out->steps.push_back(step);
    out->done = step != HandshakeStep::kHello;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Outcome whole;
  FrameReader at_once;
  at_once.feed(data, size);
  take(&at_once, &whole);

  Outcome pieces;
  FrameReader piecewise;
  size_t at = 0;
  size_t seed = size > 0 ? data[size - 1] : 0;
  while (at < size && !pieces.done) {
    seed = seed * 1103515245 + 12345;
    const size_t piece = std::min(size - at, 1 + (seed >> 16) % 64);
    piecewise.feed(data + at, piece);
    at += piece;
    take(&piecewise, &pieces);
  }
  if (whole.steps != pieces.steps) __builtin_trap();
  if (!whole.steps.empty() && whole.steps[0] == HandshakeStep::kHello &&
      (whole.hello.token != pieces.hello.token ||
       whole.hello.onewayRoom != pieces.hello.onewayRoom)) {
    __builtin_trap();
  }
  return 0;
}
