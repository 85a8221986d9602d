#include "frame.h"

#include <errno.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace binder_transport {
namespace {

constexpr size_t kTransactionFixed = 8 + 8 + 8 + 4 + 4 + 4 + 4;
constexpr size_t kReplyFixed = 8 + 4 + 4 + 4;
constexpr size_t kDecRefsSize = 8 + 4;
constexpr size_t kObjectFixed = 4 + 4 + 8 + 4;
constexpr size_t kHelloSize = 4 + sizeof(ProcessToken);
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

size_t objectTableSize(const std::vector<WireObject>* objects) {
  size_t size = 0;
  if (objects == nullptr) return 0;
  for (const WireObject& object : *objects) size += kObjectFixed + object.descriptor.size();
  return size;
}

bool parcelFits(ParcelView parcel) {
  if (parcel.size > kMaxParcelData) return false;
  if (parcel.objects == nullptr) return true;
  for (const WireObject& object : *parcel.objects) {
    if (object.descriptor.size() > kMaxDescriptorLength) return false;
  }
  return true;
}

void writeParcel(Writer& w, ParcelView parcel) {
  w.bytes(parcel.data, parcel.size);
  if (parcel.objects == nullptr) return;
  for (const WireObject& object : *parcel.objects) {
    w.u32(object.offset);
    w.u32(static_cast<uint32_t>(object.owner));
    w.u64(object.node_id);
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
  bool u32(uint32_t* v) { return bytes(v, sizeof *v); }
  bool i32(int32_t* v) { return bytes(v, sizeof *v); }
  bool u64(uint64_t* v) { return bytes(v, sizeof *v); }
  bool bytes(void* out, size_t n) {
    if (n > left_) return false;
    if (n > 0) std::memcpy(out, p_, n);
    p_ += n;
    left_ -= n;
    return true;
  }
  bool vector(std::vector<uint8_t>* out, size_t n) {
    if (n > left_) return false;
    out->assign(p_, p_ + n);
    p_ += n;
    left_ -= n;
    return true;
  }
  bool string(std::string* out, size_t n) {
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

// Reads `data_size` bytes and `count` object entries. Counts are checked against what is left
// before anything is allocated.
bool readParcel(Reader& r, uint32_t data_size, uint32_t count, std::vector<uint8_t>* data,
                std::vector<WireObject>* objects) {
  if (data_size > kMaxParcelData) return false;
  // Slots cannot overlap, so a parcel holds at most data_size / slot objects.
  if (count > data_size / kBinderSlotSize) return false;
  if (!r.vector(data, data_size)) return false;
  if (static_cast<size_t>(count) * kObjectFixed > r.left()) return false;
  objects->resize(count);
  for (WireObject& object : *objects) {
    uint32_t owner = 0;
    uint32_t descriptor_length = 0;
    if (!r.u32(&object.offset) || !r.u32(&owner) || !r.u64(&object.node_id) ||
        !r.u32(&descriptor_length)) {
      return false;
    }
    if (owner != static_cast<uint32_t>(ObjectOwner::kSenderNode) &&
        owner != static_cast<uint32_t>(ObjectOwner::kReceiverNode)) {
      return false;
    }
    object.owner = static_cast<ObjectOwner>(owner);
    if (descriptor_length > kMaxDescriptorLength) return false;
    if (!r.string(&object.descriptor, descriptor_length)) return false;
  }
  return true;
}

bool decodeTransaction(Reader& r, TransactionFrame* t) {
  uint32_t data_size = 0;
  uint32_t count = 0;
  if (!r.u64(&t->transaction_id) || !r.u64(&t->target) || !r.u64(&t->nested_in) ||
      !r.u32(&t->code) || !r.u32(&t->flags) || !r.u32(&data_size) || !r.u32(&count)) {
    return false;
  }
  return readParcel(r, data_size, count, &t->data, &t->objects);
}

bool decodeReply(Reader& r, ReplyFrame* reply) {
  uint32_t data_size = 0;
  uint32_t count = 0;
  if (!r.u64(&reply->transaction_id) || !r.i32(&reply->status) || !r.u32(&data_size) ||
      !r.u32(&count)) {
    return false;
  }
  return readParcel(r, data_size, count, &reply->data, &reply->objects);
}

bool decodeDecRefs(Reader& r, DecRefsFrame* d) {
  return r.u64(&d->node_id) && r.u32(&d->count) && d->count > 0;
}

bool decodeHello(Reader& r, HelloFrame* h) {
  return r.u32(&h->version) && r.bytes(h->token.data(), h->token.size());
}

bool decodeWelcome(Reader& r, WelcomeFrame* w) {
  uint32_t accepted = 0;
  if (!r.u32(&accepted) || accepted > 1) return false;
  w->accepted = accepted == 1;
  return true;
}

bool decodeLookup(Reader& r, LookupFrame* l) {
  uint32_t length = 0;
  return r.u64(&l->transaction_id) && r.u32(&length) && length <= kMaxInstanceNameLength &&
         r.string(&l->name, length);
}

void startFrame(std::vector<uint8_t>* out, FrameKind kind, size_t payload_size) {
  out->clear();
  out->reserve(kFrameHeaderSize + payload_size);
  Writer w(out);
  w.u32(static_cast<uint32_t>(payload_size));
  w.u32(static_cast<uint32_t>(kind));
}

}  // namespace

bool encodeTransaction(const TransactionFrame& header, ParcelView parcel,
                       std::vector<uint8_t>* out) {
  if (!parcelFits(parcel)) return false;
  const size_t payload = kTransactionFixed + parcel.size + objectTableSize(parcel.objects);
  if (payload > kMaxFramePayload) return false;
  startFrame(out, FrameKind::kTransaction, payload);
  Writer w(out);
  w.u64(header.transaction_id);
  w.u64(header.target);
  w.u64(header.nested_in);
  w.u32(header.code);
  w.u32(header.flags);
  w.u32(static_cast<uint32_t>(parcel.size));
  w.u32(objectCount(parcel));
  writeParcel(w, parcel);
  return true;
}

bool encodeReply(uint64_t transaction_id, int32_t status, ParcelView parcel,
                 std::vector<uint8_t>* out) {
  if (!parcelFits(parcel)) return false;
  const size_t payload = kReplyFixed + parcel.size + objectTableSize(parcel.objects);
  if (payload > kMaxFramePayload) return false;
  startFrame(out, FrameKind::kReply, payload);
  Writer w(out);
  w.u64(transaction_id);
  w.i32(status);
  w.u32(static_cast<uint32_t>(parcel.size));
  w.u32(objectCount(parcel));
  writeParcel(w, parcel);
  return true;
}

std::vector<uint8_t> encodeDecRefs(uint64_t node_id, uint32_t count) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kDecRefs, kDecRefsSize);
  Writer w(&out);
  w.u64(node_id);
  w.u32(count);
  return out;
}

std::vector<uint8_t> encodeHello(const HelloFrame& hello) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kHello, kHelloSize);
  Writer w(&out);
  w.u32(hello.version);
  w.bytes(hello.token.data(), hello.token.size());
  return out;
}

std::vector<uint8_t> encodeWelcome(bool accepted) {
  std::vector<uint8_t> out;
  startFrame(&out, FrameKind::kWelcome, kWelcomeSize);
  Writer w(&out);
  w.u32(accepted ? 1 : 0);
  return out;
}

bool encodeLookup(uint64_t transaction_id, const std::string& name, std::vector<uint8_t>* out) {
  if (name.size() > kMaxInstanceNameLength) return false;
  startFrame(out, FrameKind::kLookup, kLookupFixed + name.size());
  Writer w(out);
  w.u64(transaction_id);
  w.u32(static_cast<uint32_t>(name.size()));
  w.bytes(name.data(), name.size());
  return true;
}

bool transactionFits(size_t data_size, const std::vector<WireObject>& objects) {
  const ParcelView parcel{nullptr, data_size, &objects};
  return parcelFits(parcel) &&
         kTransactionFixed + data_size + objectTableSize(&objects) <= kMaxFramePayload;
}

bool replyFits(size_t data_size, const std::vector<WireObject>& objects) {
  const ParcelView parcel{nullptr, data_size, &objects};
  return parcelFits(parcel) &&
         kReplyFixed + data_size + objectTableSize(&objects) <= kMaxFramePayload;
}

bool decodeFrame(uint32_t kind, const uint8_t* payload, size_t size, Frame* out) {
  Reader r(payload, size);
  bool ok = false;
  switch (static_cast<FrameKind>(kind)) {
    case FrameKind::kTransaction:
      ok = decodeTransaction(r, &out->emplace<TransactionFrame>());
      break;
    case FrameKind::kReply:
      ok = decodeReply(r, &out->emplace<ReplyFrame>());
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
    default:
      return false;
  }
  return ok && r.left() == 0;
}

FrameReader::Result FrameReader::readFrame(int fd, Frame* out) {
  for (;;) {
    uint8_t* dst = nullptr;
    size_t want = 0;
    if (!have_header_) {
      dst = header_ + header_filled_;
      want = kFrameHeaderSize - header_filled_;
    } else {
      if (payload_filled_ == payload_.size()) {
        // The buffer grows with the bytes that arrive, not with the length the header claims,
        // so a peer that announces big frames and sends little costs little.
        uint32_t length = 0;
        std::memcpy(&length, header_, sizeof length);
        payload_.resize(std::min<size_t>(length, std::max<size_t>(2 * payload_.size(), 4096)));
      }
      dst = payload_.data() + payload_filled_;
      want = payload_.size() - payload_filled_;
    }
    if (want > 0) {
      const ssize_t n = ::recv(fd, dst, want, MSG_DONTWAIT);
      if (n == 0) return Result::kClosed;
      if (n < 0) {
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return Result::kWouldBlock;
        return Result::kClosed;
      }
      (have_header_ ? payload_filled_ : header_filled_) += static_cast<size_t>(n);
      continue;
    }
    if (!have_header_) {
      uint32_t length = 0;
      std::memcpy(&length, header_, sizeof length);
      if (length > kMaxFramePayload) return Result::kMalformed;
      payload_.clear();
      payload_filled_ = 0;
      have_header_ = true;
      continue;
    }
    uint32_t kind = 0;
    std::memcpy(&kind, header_ + 4, sizeof kind);
    const bool ok = decodeFrame(kind, payload_.data(), payload_.size(), out);
    have_header_ = false;
    header_filled_ = 0;
    payload_.clear();
    payload_.shrink_to_fit();
    return ok ? Result::kFrame : Result::kMalformed;
  }
}

}  // namespace binder_transport
