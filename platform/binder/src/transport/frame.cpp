#include "frame.h"

#include <errno.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/io.h"

namespace binder_transport {

using binder_base::IoStatus;
using binder_base::kBinderSlotSize;
using binder_base::kMaxDescriptorsPerSend;
using binder_base::ReceiveResult;
using binder_base::receiveSome;
using binder_base::UniqueFd;

static_assert(kMaxDescriptorsPerFrame <= kMaxDescriptorsPerSend,
              "a frame's descriptors go in one send");

namespace {

constexpr size_t kTransactionFixed = 8 + 8 + 8 + 4 + 4 + 4 + 4;
constexpr size_t kReplyFixed = 8 + 4 + 4 + 4;
constexpr size_t kDecRefsSize = 8 + 4;
constexpr size_t kObjectFixed = 4 + 4 + 8 + 4;
constexpr size_t kHelloSize = 4 + sizeof(ProcessToken) + 4;
constexpr size_t kCreditSize = 4;
constexpr size_t kWelcomeSize = 4;
constexpr size_t kLookupFixed = 8 + 4;

// ----- writing -----------------------------------------------------------------------------

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>* out) : out_(out) {}
  void u32(uint32_t v) { bytes(&v, sizeof v); }
  void i32(int32_t v) { bytes(&v, sizeof v); }
  void u64(uint64_t v) { bytes(&v, sizeof v); }
  void bytes(const void* p, size_t n) {
    if (n == 0) return;
    const auto* b = static_cast<const uint8_t*>(p);
    out_->insert(out_->end(), b, b + n);
  }

 private:
  std::vector<uint8_t>* out_;
};

// Writes into a fixed array (the head of an OutgoingFrame).
class HeadWriter {
 public:
  explicit HeadWriter(uint8_t* out) : out_(out) {}
  void u32(uint32_t v) { bytes(&v, sizeof v); }
  void i32(int32_t v) { bytes(&v, sizeof v); }
  void u64(uint64_t v) { bytes(&v, sizeof v); }
  void bytes(const void* p, size_t n) {
    std::memcpy(out_ + size_, p, n);
    size_ += n;
  }
  size_t size() const { return size_; }

 private:
  uint8_t* out_;
  size_t size_ = 0;
};

size_t objectTableSize(const std::vector<WireObject>* objects) {
  size_t size = 0;
  if (objects == nullptr) return 0;
  for (const WireObject& object : *objects) size += kObjectFixed + object.descriptor.size();
  return size;
}

[[nodiscard]] bool parcelFits(ParcelView parcel) {
  if (parcel.size > kMaxParcelData) return false;
  if (parcel.objects == nullptr) return true;
  size_t fileDescriptors = 0;
  for (const WireObject& object : *parcel.objects) {
    if (object.descriptor.size() > kMaxDescriptorLength) return false;
    if (object.owner == ObjectOwner::kFileDescriptor) ++fileDescriptors;
  }
  return fileDescriptors <= kMaxDescriptorsPerFrame;
}

void writeObjectTable(Writer& w, ParcelView parcel) {
  if (parcel.objects == nullptr) return;
  for (const WireObject& object : *parcel.objects) {
    w.u32(object.offset);
    w.u32(static_cast<uint32_t>(object.owner));
    w.u64(object.nodeId);
    w.u32(static_cast<uint32_t>(object.descriptor.size()));
    w.bytes(object.descriptor.data(), object.descriptor.size());
  }
}

uint32_t objectCount(ParcelView parcel) {
  return parcel.objects == nullptr ? 0 : static_cast<uint32_t>(parcel.objects->size());
}

// ----- reading -----------------------------------------------------------------------------

class Reader {
 public:
  Reader(const uint8_t* p, size_t n) : p_(p), left_(n) {}
  [[nodiscard]] bool u32(uint32_t* v) { return bytes(v, sizeof *v); }
  [[nodiscard]] bool i32(int32_t* v) { return bytes(v, sizeof *v); }
  [[nodiscard]] bool u64(uint64_t* v) { return bytes(v, sizeof *v); }
  [[nodiscard]] bool bytes(void* out, size_t n) {
    if (n > left_) return false;
    if (n > 0) std::memcpy(out, p_, n);
    p_ += n;
    left_ -= n;
    return true;
  }
  [[nodiscard]] bool vector(binder_base::ParcelBytes* out, size_t n) {
    if (n > left_) return false;
    // Sized without zero-filling, then one memcpy: assign() would construct byte by byte.
    out->resize(n);
    if (n > 0) std::memcpy(out->data(), p_, n);
    p_ += n;
    left_ -= n;
    return true;
  }
  [[nodiscard]] bool string(std::string* out, size_t n) {
    if (n > left_) return false;
    out->assign(reinterpret_cast<const char*>(p_), n);
    p_ += n;
    left_ -= n;
    return true;
  }
  size_t left() const { return left_; }

 private:
  const uint8_t* p_;
  size_t left_;
};

// Reads `dataSize` bytes and `count` object entries. Counts are checked against what is left
// before anything is allocated. `received`: the data bytes, already received apart from the
// rest of the payload (they are then not in `r`).
[[nodiscard]] bool readParcel(Reader& r, uint32_t dataSize, uint32_t count,
                              binder_base::ParcelBytes* data, std::vector<WireObject>* objects,
                              binder_base::ParcelBytes* received) {
  if (dataSize > kMaxParcelData) return false;
  // Slots cannot overlap, so a parcel holds at most dataSize / slot objects.
  if (count > dataSize / kBinderSlotSize) return false;
  if (received != nullptr) {
    if (received->size() != dataSize) return false;
    *data = std::move(*received);
  } else if (!r.vector(data, dataSize)) {
    return false;
  }
  if (static_cast<size_t>(count) * kObjectFixed > r.left()) return false;
  objects->resize(count);
  size_t fileDescriptors = 0;
  for (WireObject& object : *objects) {
    uint32_t owner = 0;
    uint32_t descriptorLength = 0;
    if (!r.u32(&object.offset) || !r.u32(&owner) || !r.u64(&object.nodeId) ||
        !r.u32(&descriptorLength)) {
      return false;
    }
    if (owner == static_cast<uint32_t>(ObjectOwner::kFileDescriptor)) {
      if (object.nodeId != 0 || descriptorLength != 0) return false;
      if (++fileDescriptors > kMaxDescriptorsPerFrame) return false;
    } else if (owner != static_cast<uint32_t>(ObjectOwner::kSenderNode) &&
               owner != static_cast<uint32_t>(ObjectOwner::kReceiverNode)) {
      return false;
    }
    object.owner = static_cast<ObjectOwner>(owner);
    if (descriptorLength > kMaxDescriptorLength) return false;
    if (!r.string(&object.descriptor, descriptorLength)) return false;
  }
  return true;
}

[[nodiscard]] bool decodeTransaction(Reader& r, TransactionFrame* t,
                                     binder_base::ParcelBytes* received) {
  uint32_t dataSize = 0;
  uint32_t count = 0;
  if (!r.u64(&t->transactionId) || !r.u64(&t->target) || !r.u64(&t->nestedIn) || !r.u32(&t->code) ||
      !r.u32(&t->flags) || !r.u32(&dataSize) || !r.u32(&count)) {
    return false;
  }
  return readParcel(r, dataSize, count, &t->data, &t->objects, received);
}

[[nodiscard]] bool decodeReply(Reader& r, ReplyFrame* reply, binder_base::ParcelBytes* received) {
  uint32_t dataSize = 0;
  uint32_t count = 0;
  if (!r.u64(&reply->transactionId) || !r.i32(&reply->status) || !r.u32(&dataSize) ||
      !r.u32(&count)) {
    return false;
  }
  return readParcel(r, dataSize, count, &reply->data, &reply->objects, received);
}

[[nodiscard]] bool decodeDecRefs(Reader& r, DecRefsFrame* d) {
  return r.u64(&d->nodeId) && r.u32(&d->count) && d->count > 0;
}

[[nodiscard]] bool decodeHello(Reader& r, HelloFrame* h) {
  return r.u32(&h->version) && r.bytes(h->token.data(), h->token.size()) && r.u32(&h->onewayRoom);
}

[[nodiscard]] bool decodeCredit(Reader& r, CreditFrame* c) {
  return r.u32(&c->bytes) && c->bytes > 0;
}

[[nodiscard]] bool decodeWelcome(Reader& r, WelcomeFrame* w) {
  uint32_t accepted = 0;
  if (!r.u32(&accepted) || accepted > 1) return false;
  w->accepted = accepted == 1;
  return true;
}

[[nodiscard]] bool decodeLookup(Reader& r, LookupFrame* l) {
  uint32_t length = 0;
  return r.u64(&l->transactionId) && r.u32(&length) && length <= kMaxInstanceNameLength &&
         r.string(&l->name, length);
}

void startFrame(std::vector<uint8_t>* out, FrameKind kind, size_t payloadSize) {
  out->clear();
  out->reserve(kFrameHeaderSize + payloadSize);
  Writer w(out);
  w.u32(static_cast<uint32_t>(payloadSize));
  w.u32(static_cast<uint32_t>(kind));
}

}  // namespace

OutgoingFrame::OutgoingFrame(std::vector<uint8_t> bytes) : tail_(std::move(bytes)) {
  setPieces(nullptr, 0);
}

void OutgoingFrame::setPieces(const uint8_t* data, size_t dataSize) {
  pieceCount_ = 0;
  if (headSize_ > 0) pieces_[pieceCount_++] = iovec{head_, headSize_};
  if (dataSize > 0) pieces_[pieceCount_++] = iovec{const_cast<uint8_t*>(data), dataSize};
  if (!tail_.empty()) pieces_[pieceCount_++] = iovec{tail_.data(), tail_.size()};
}

size_t OutgoingFrame::size() const {
  size_t size = 0;
  for (size_t i = 0; i < pieceCount_; ++i) size += pieces_[i].iov_len;
  return size;
}

std::vector<uint8_t> OutgoingFrame::flatten() const {
  std::vector<uint8_t> out;
  out.reserve(size());
  for (size_t i = 0; i < pieceCount_; ++i) {
    const auto* p = static_cast<const uint8_t*>(pieces_[i].iov_base);
    out.insert(out.end(), p, p + pieces_[i].iov_len);
  }
  return out;
}

bool buildTransaction(const TransactionFrame& header, ParcelView parcel, OutgoingFrame* out) {
  if (!parcelFits(parcel)) return false;
  const size_t table = objectTableSize(parcel.objects);
  const size_t payload = kTransactionFixed + parcel.size + table;
  if (payload > kMaxFramePayload) return false;
  HeadWriter w(out->head_);
  w.u32(static_cast<uint32_t>(payload));
  w.u32(static_cast<uint32_t>(FrameKind::kTransaction));
  w.u64(header.transactionId);
  w.u64(header.target);
  w.u64(header.nestedIn);
  w.u32(header.code);
  w.u32(header.flags);
  w.u32(static_cast<uint32_t>(parcel.size));
  w.u32(objectCount(parcel));
  out->headSize_ = w.size();
  out->tail_.clear();
  if (table > 0) {
    out->tail_.reserve(table);
    Writer tw(&out->tail_);
    writeObjectTable(tw, parcel);
  }
  out->setPieces(parcel.data, parcel.size);
  return true;
}

bool buildReply(uint64_t transactionId, int32_t status, ParcelView parcel, OutgoingFrame* out) {
  if (!parcelFits(parcel)) return false;
  const size_t table = objectTableSize(parcel.objects);
  const size_t payload = kReplyFixed + parcel.size + table;
  if (payload > kMaxFramePayload) return false;
  HeadWriter w(out->head_);
  w.u32(static_cast<uint32_t>(payload));
  w.u32(static_cast<uint32_t>(FrameKind::kReply));
  w.u64(transactionId);
  w.i32(status);
  w.u32(static_cast<uint32_t>(parcel.size));
  w.u32(objectCount(parcel));
  out->headSize_ = w.size();
  out->tail_.clear();
  if (table > 0) {
    out->tail_.reserve(table);
    Writer tw(&out->tail_);
    writeObjectTable(tw, parcel);
  }
  out->setPieces(parcel.data, parcel.size);
  return true;
}

bool encodeTransaction(const TransactionFrame& header, ParcelView parcel,
                       std::vector<uint8_t>* out) {
  OutgoingFrame frame;
  if (!buildTransaction(header, parcel, &frame)) return false;
  *out = frame.flatten();
  return true;
}

bool encodeReply(uint64_t transactionId, int32_t status, ParcelView parcel,
                 std::vector<uint8_t>* out) {
  OutgoingFrame frame;
  if (!buildReply(transactionId, status, parcel, &frame)) return false;
  *out = frame.flatten();
  return true;
}

std::vector<uint8_t> encodeDecRefs(uint64_t nodeId, uint32_t count) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kDecRefs, kDecRefsSize);
  Writer w(&out);
  w.u64(nodeId);
  w.u32(count);
  return out;
}

std::vector<uint8_t> encodeHello(const HelloFrame& hello) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kHello, kHelloSize);
  Writer w(&out);
  w.u32(hello.version);
  w.bytes(hello.token.data(), hello.token.size());
  w.u32(hello.onewayRoom);
  return out;
}

std::vector<uint8_t> encodeCredit(uint32_t bytes) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kCredit, kCreditSize);
  Writer w(&out);
  w.u32(bytes);
  return out;
}

std::vector<uint8_t> encodeWelcome(bool accepted) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kWelcome, kWelcomeSize);
  Writer w(&out);
  w.u32(accepted ? 1 : 0);
  return out;
}

bool encodeLookup(uint64_t transactionId, const std::string& name, std::vector<uint8_t>* out) {
  if (name.size() > kMaxInstanceNameLength) return false;
  startFrame(out, FrameKind::kLookup, kLookupFixed + name.size());
  Writer w(out);
  w.u64(transactionId);
  w.u32(static_cast<uint32_t>(name.size()));
  w.bytes(name.data(), name.size());
  return true;
}

bool transactionFits(size_t dataSize, const std::vector<WireObject>& objects) {
  const ParcelView parcel{nullptr, dataSize, &objects};
  return parcelFits(parcel) &&
         kTransactionFixed + dataSize + objectTableSize(&objects) <= kMaxFramePayload;
}

size_t transactionFrameSize(size_t dataSize, const std::vector<WireObject>& objects) {
  return kFrameHeaderSize + kTransactionFixed + dataSize + objectTableSize(&objects);
}

bool replyFits(size_t dataSize, const std::vector<WireObject>& objects) {
  const ParcelView parcel{nullptr, dataSize, &objects};
  return parcelFits(parcel) &&
         kReplyFixed + dataSize + objectTableSize(&objects) <= kMaxFramePayload;
}

namespace {

// Decodes a payload; `received`: the parcel data, received apart (see FrameReader), which
// `payload` then lacks.
[[nodiscard]] bool decodePayload(uint32_t kind, const uint8_t* payload, size_t size,
                                 binder_base::ParcelBytes* received, Frame* out) {
  Reader r(payload, size);
  bool ok = false;
  switch (static_cast<FrameKind>(kind)) {
    case FrameKind::kTransaction:
      ok = decodeTransaction(r, &out->emplace<TransactionFrame>(), received);
      break;
    case FrameKind::kReply:
      ok = decodeReply(r, &out->emplace<ReplyFrame>(), received);
      break;
    case FrameKind::kDecRefs:
      ok = decodeDecRefs(r, &out->emplace<DecRefsFrame>());
      break;
    case FrameKind::kHello:
      ok = decodeHello(r, &out->emplace<HelloFrame>());
      break;
    case FrameKind::kWelcome:
      ok = decodeWelcome(r, &out->emplace<WelcomeFrame>());
      break;
    case FrameKind::kLookup:
      ok = decodeLookup(r, &out->emplace<LookupFrame>());
      break;
    case FrameKind::kCredit:
      ok = decodeCredit(r, &out->emplace<CreditFrame>());
      break;
    default:
      return false;
  }
  return ok && r.left() == 0;
}

// A parcel this large is received straight into its own storage.
constexpr size_t kDirectDataThreshold = 16 * 1024;
// Room offered to each receive beyond what the frame being assembled still needs, so that a
// burst of small frames comes in with one call: from kMinReceive, doubling while receives fill
// what they were offered, up to kReceiveChunk. An idle connection keeps kMinReceive.
constexpr size_t kMinReceive = 4 * 1024;
constexpr size_t kReceiveChunk = 64 * 1024;
// Where the dataSize field sits in the fixed part of each kind that carries a parcel.
constexpr size_t kTransactionDataSizeAt = 8 + 8 + 8 + 4 + 4;
constexpr size_t kReplyDataSizeAt = 8 + 4;

uint32_t loadU32(const uint8_t* p) {
  uint32_t v = 0;
  std::memcpy(&v, p, sizeof v);
  return v;
}

}  // namespace

bool decodeFrame(uint32_t kind, const uint8_t* payload, size_t size, Frame* out) {
  return decodePayload(kind, payload, size, nullptr, out);
}

// =================================================================================================
// FrameReader

struct FrameReader::State {
  // Bytes of the stream not consumed yet: buffer[begin, end).
  std::unique_ptr<uint8_t[]> buffer;
  size_t capacity = 0;
  size_t begin = 0;
  size_t end = 0;
  bool malformed = false;
  size_t lastReceived = 0;  // bytes the last receive brought

  // File descriptors received, each batch with the stream offset just past the bytes it came
  // with; the frame those bytes end in claims it when it is decoded. An honest peer never has
  // more than two batches waiting (the frame being assembled and the one a receive starts).
  struct Batch {
    uint64_t end = 0;
    std::vector<UniqueFd> descriptors;
  };
  std::vector<Batch> batches;
  uint64_t streamReceived = 0;  // bytes of the stream received so far
  uint64_t frameAt = 0;         // stream offset of the frame next() decodes next
  size_t frameSize = 0;         // whole size of the frame received in `direct` mode

  // Receiving a large parcel's data straight into `data` (the header and fixed part are in
  // `fixed`; `rest` bytes of the payload follow the data).
  bool direct = false;
  uint32_t kind = 0;
  uint8_t fixed[kTransactionFixed] = {};
  size_t fixedSize = 0;
  binder_base::ParcelBytes data;
  size_t dataFilled = 0;
  size_t rest = 0;

  size_t buffered() const { return end - begin; }

  void fail() {
    malformed = true;
    batches.clear();  // closes every descriptor not delivered
  }

  // The frame just decoded into `out` spans the `whole` bytes at frameAt: hands it the batch
  // of descriptors that came with its bytes. False when they do not match what it declares.
  [[nodiscard]] bool claimDescriptors(size_t whole, Frame* out) {
    frameAt += whole;
    std::vector<UniqueFd>* descriptors = nullptr;
    const std::vector<WireObject>* objects = nullptr;
    if (auto* t = std::get_if<TransactionFrame>(out)) {
      descriptors = &t->descriptors;
      objects = &t->objects;
    } else if (auto* r = std::get_if<ReplyFrame>(out)) {
      descriptors = &r->descriptors;
      objects = &r->objects;
    }
    size_t declared = 0;
    if (objects != nullptr) {
      for (const WireObject& object : *objects) {
        if (object.owner == ObjectOwner::kFileDescriptor) ++declared;
      }
    }
    if (batches.empty() || batches.front().end > frameAt) return declared == 0;
    Batch batch = std::move(batches.front());
    batches.erase(batches.begin());
    // A second batch inside the same frame: it came with more than one send.
    if (!batches.empty() && batches.front().end <= frameAt) return false;
    if (batch.descriptors.size() != declared) return false;
    *descriptors = std::move(batch.descriptors);
    return true;
  }

  // Makes room for `want` more bytes after `end`.
  [[nodiscard]] bool reserve(size_t want) {
    if (capacity - end >= want) return true;
    if (begin > 0) {
      std::memmove(buffer.get(), buffer.get() + begin, buffered());
      end -= begin;
      begin = 0;
      if (capacity - end >= want) return true;
    }
    // At least doubled, so that a buffer reused across frames settles instead of being made
    // anew for each receive.
    const size_t needed = std::max(end + want, 2 * capacity);
    std::unique_ptr<uint8_t[]> bigger(new (std::nothrow) uint8_t[needed]);  // not zero-filled
    if (!bigger) return false;
    if (end > 0) std::memcpy(bigger.get(), buffer.get(), end);
    buffer = std::move(bigger);
    capacity = needed;
    return true;
  }

  // Bytes the frame at `begin` still lacks in the buffer, or 0 when unknown (no whole header).
  size_t missing() const {
    if (direct)
      return dataFilled < data.size() ? data.size() - dataFilled
                                      : (rest > buffered() ? rest - buffered() : 0);
    if (buffered() < kFrameHeaderSize) return kFrameHeaderSize - buffered();
    const size_t whole = kFrameHeaderSize + loadU32(buffer.get() + begin);
    return whole > buffered() ? whole - buffered() : 0;
  }
};

FrameReader::FrameReader() : state_(std::make_unique<State>()) {}
FrameReader::~FrameReader() = default;
FrameReader::FrameReader(FrameReader&&) noexcept = default;
FrameReader& FrameReader::operator=(FrameReader&&) noexcept = default;

void FrameReader::feed(const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const iovec space = receiveSpace();
    const size_t n = std::min(size, space.iov_len);
    std::memcpy(space.iov_base, bytes, n);
    received(n);
    bytes += n;
    size -= n;
  }
}

bool FrameReader::frameReady() const {
  State& s = *state_;
  if (s.malformed) return true;
  if (s.direct) return s.dataFilled == s.data.size() && s.buffered() >= s.rest;
  if (s.buffered() < kFrameHeaderSize) return false;
  const uint32_t length = loadU32(s.buffer.get() + s.begin);
  return length > kMaxFramePayload || s.buffered() >= kFrameHeaderSize + length;
}

size_t FrameReader::missingForFrame() const { return state_->missing(); }

size_t FrameReader::heldBytes() const { return state_->capacity + state_->data.size(); }

bool FrameReader::holdsPartialFrame() const {
  return !state_->malformed && (state_->direct || state_->buffered() > 0);
}

iovec FrameReader::receiveSpace() {
  State& s = *state_;
  if (s.direct && s.dataFilled < s.data.size()) {
    return iovec{s.data.data() + s.dataFilled, s.data.size() - s.dataFilled};
  }
  // Room for the rest of the frame being assembled, but growing with the bytes that arrive
  // rather than with the length the header claims (at most doubling what is buffered), so a
  // peer that announces big frames and sends little costs little. A length beyond the limit is
  // never made room for (next() refuses it first). A large parcel's data has storage of its own
  // (sized from its header, never written or zero-filled ahead of the bytes).
  size_t want = std::min(kReceiveChunk, std::max(kMinReceive, 2 * s.lastReceived));
  if (!s.direct && s.buffered() >= kFrameHeaderSize) {
    const uint32_t length = loadU32(s.buffer.get() + s.begin);
    if (length <= kMaxFramePayload) want = std::max(want, std::min(s.missing(), s.buffered()));
  } else if (s.direct) {
    want = std::max(want, std::min(s.missing(), s.buffered()));
  }
  if (!s.reserve(want)) {
    // Out of memory: offer what is there; a frame that cannot fit fails in next().
    if (s.capacity == s.end && !s.reserve(1)) s.fail();
  }
  if (s.capacity == s.end) {
    static uint8_t sink[1];  // only reached when malformed: the bytes are ignored
    return iovec{sink, sizeof sink};
  }
  return iovec{s.buffer.get() + s.end, s.capacity - s.end};
}

void FrameReader::received(size_t size) {
  State& s = *state_;
  if (s.malformed) return;
  s.lastReceived = size;
  s.streamReceived += size;
  if (s.direct && s.dataFilled < s.data.size()) {
    s.dataFilled += size;
    return;
  }
  s.end += size;
}

void FrameReader::receivedDescriptors(std::vector<UniqueFd> descriptors, bool refused) {
  State& s = *state_;
  if (s.malformed) return;  // `descriptors` closes them
  if (refused) {
    s.fail();
    return;
  }
  if (descriptors.empty()) return;
  s.batches.push_back(State::Batch{s.streamReceived, std::move(descriptors)});
  if (s.batches.size() > 2) s.fail();
}

FrameReader::Result FrameReader::next(Frame* out) {
  State& s = *state_;
  if (s.malformed) return Result::kMalformed;
  if (s.direct) {
    if (s.dataFilled < s.data.size() || s.buffered() < s.rest) return Result::kWouldBlock;
    // The payload without its data: fixed part and what follows the data.
    std::vector<uint8_t> parts(s.fixed, s.fixed + s.fixedSize);
    parts.insert(parts.end(), s.buffer.get() + s.begin, s.buffer.get() + s.begin + s.rest);
    s.begin += s.rest;
    s.direct = false;
    binder_base::ParcelBytes data = std::move(s.data);
    s.data = binder_base::ParcelBytes();
    if (!decodePayload(s.kind, parts.data(), parts.size(), &data, out) ||
        !s.claimDescriptors(s.frameSize, out)) {
      s.fail();
      return Result::kMalformed;
    }
    return Result::kFrame;
  }
  if (s.buffered() < kFrameHeaderSize) return Result::kWouldBlock;
  const uint8_t* header = s.buffer.get() + s.begin;
  const uint32_t length = loadU32(header);
  const uint32_t kind = loadU32(header + 4);
  if (length > kMaxFramePayload) {
    s.fail();
    return Result::kMalformed;
  }
  const size_t whole = kFrameHeaderSize + length;
  if (s.buffered() < whole) {
    // A large parcel still on its way: from here on, its data lands in its own storage.
    size_t fixed = 0;
    size_t dataSizeAt = 0;
    if (kind == static_cast<uint32_t>(FrameKind::kTransaction)) {
      fixed = kTransactionFixed;
      dataSizeAt = kTransactionDataSizeAt;
    } else if (kind == static_cast<uint32_t>(FrameKind::kReply)) {
      fixed = kReplyFixed;
      dataSizeAt = kReplyDataSizeAt;
    }
    if (fixed == 0 || length < fixed || s.buffered() < kFrameHeaderSize + fixed) {
      return Result::kWouldBlock;
    }
    const size_t dataSize = loadU32(header + kFrameHeaderSize + dataSizeAt);
    if (dataSize < kDirectDataThreshold || dataSize > kMaxParcelData || dataSize > length - fixed) {
      return Result::kWouldBlock;
    }
    try {
      s.data.resize(dataSize);  // not zero-filled: the stream writes every byte
    } catch (const std::bad_alloc&) {
      return Result::kWouldBlock;  // the buffer route then, or failure there
    }
    std::memcpy(s.fixed, header + kFrameHeaderSize, fixed);
    s.fixedSize = fixed;
    s.frameSize = whole;
    s.kind = kind;
    s.rest = length - fixed - dataSize;
    s.begin += kFrameHeaderSize + fixed;
    const size_t have = std::min(s.buffered(), dataSize);
    std::memcpy(s.data.data(), s.buffer.get() + s.begin, have);
    s.begin += have;
    s.dataFilled = have;
    s.direct = true;
    if (s.begin == s.end) s.begin = s.end = 0;
    return next(out);
  }
  const bool ok = decodePayload(kind, header + kFrameHeaderSize, length, nullptr, out);
  s.begin += whole;
  if (s.begin == s.end) {
    s.begin = s.end = 0;
    // A buffer grown for one large frame is not kept for the small ones that follow.
    if (s.capacity > 2 * kReceiveChunk) {
      s.buffer.reset();
      s.capacity = 0;
    }
  }
  if (!ok || !s.claimDescriptors(whole, out)) {
    s.fail();
    return Result::kMalformed;
  }
  return Result::kFrame;
}

FrameReader::Result FrameReader::readFrame(int fd, Frame* out, bool wait) {
  for (;;) {
    const Result decoded = next(out);
    if (decoded != Result::kWouldBlock) return decoded;
    const iovec space = receiveSpace();
    // Inside a large parcel's data, a waiting reader takes the rest of it in one call.
    const bool wholeData = wait && state_->direct && state_->dataFilled < state_->data.size();
    std::vector<UniqueFd> descriptors;
    switch (const ReceiveResult r = receiveSome(fd, space, wait, wholeData, &descriptors);
            r.status) {
      case IoStatus::kDone:
        received(r.bytes);
        if (!descriptors.empty() || r.ancillaryRefused) {
          receivedDescriptors(std::move(descriptors), r.ancillaryRefused);
        }
        break;
      case IoStatus::kWouldBlock:
        return Result::kWouldBlock;
      default:
        return Result::kClosed;
    }
  }
}

}  // namespace binder_transport
