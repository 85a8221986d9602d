/*
 * Turns the setup messages and commands of a session into bytes and back, with integers least
 * significant byte first. Encoders build one whole message; setup decoders work on fixed-size
 * arrays, while commands arrive as a stream through RpcReader. Its caller feeds the bytes of a
 * read, then the descriptors that came with them, and takes messages with next(); missing() says
 * how many bytes the current one lacks. The stream position in consumed_ ties descriptors to
 * messages, and the first error stops the reader for good.
 */
#include "rpc/rpc_wire.h"

#include <cstring>

#include "base/io.h"

namespace binder_rpc {
namespace {

// The message being assembled and the next one, whose header the last read may have started.
constexpr size_t kMaxPendingDescriptorBatches = 2;

// Appends by shifting, so the result does not depend on the host's byte order.
void put32(std::vector<uint8_t>* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(value >> (8 * i)));
}
void put64(std::vector<uint8_t>* out, uint64_t value) {
  put32(out, static_cast<uint32_t>(value));
  put32(out, static_cast<uint32_t>(value >> 32));
}
void putZeros(std::vector<uint8_t>* out, size_t count) { out->insert(out->end(), count, 0); }
// Built byte by byte, so `in` needs no alignment; each byte is widened before the shift to keep
// the arithmetic unsigned.
uint32_t get32(const uint8_t* in) {
  return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
         (static_cast<uint32_t>(in[2]) << 16) | (static_cast<uint32_t>(in[3]) << 24);
}
uint64_t get64(const uint8_t* in) {
  return static_cast<uint64_t>(get32(in)) | (static_cast<uint64_t>(get32(in + 4)) << 32);
}

// Writes 16 bytes: command, body size and 8 zeros. The size excludes this header, and the body
// must follow with exactly that many bytes.
void putCommandHeader(std::vector<uint8_t>* out, Command command, size_t bodySize) {
  put32(out, command);
  put32(out, static_cast<uint32_t>(bodySize));
  putZeros(out, 8);
}

// The object table after a parcel of `parcelSize` bytes in `body` (starting at `at`).
bool decodeTable(const std::vector<uint8_t>& body, size_t at, size_t parcelSize,
                 std::vector<uint8_t>* parcel, std::vector<uint32_t>* offsets) {
  // `at` must not exceed the body's size, or the subtraction would wrap; callers check the head's
  // length first. Comparing with what is left also avoids adding a peer's number to `at`.
  if (parcelSize > body.size() - at) return false;
  // Whatever follows the parcel is the table, with no count of its own. A body of 60 bytes with
  // `at` 40 and a parcel of 12 leaves 8 bytes, so two offsets.
  const size_t tableSize = body.size() - at - parcelSize;
  if (tableSize % 4 != 0) return false;
  parcel->assign(body.begin() + static_cast<ptrdiff_t>(at),
                 body.begin() + static_cast<ptrdiff_t>(at + parcelSize));
  for (size_t i = at + parcelSize; i < body.size(); i += 4) offsets->push_back(get32(&body[i]));
  return true;
}

}  // namespace

// The fixed part is 16 bytes: version 4, options 1, descriptor mode 1, zeros 8 and id length 2.
// The id itself follows and may be empty.
std::vector<uint8_t> encodeConnectionHeader(const ConnectionHeader& header) {
  std::vector<uint8_t> out;
  put32(&out, header.version);
  out.push_back(header.options);
  out.push_back(static_cast<uint8_t>(header.fdMode));
  putZeros(&out, 8);
  out.push_back(static_cast<uint8_t>(header.sessionId.size()));
  out.push_back(static_cast<uint8_t>(header.sessionId.size() >> 8));
  out.insert(out.end(), header.sessionId.begin(), header.sessionId.end());
  return out;
}

// Reads the fixed part alone and reports in `*idSize` how many id bytes the caller has still to
// read. The 8 bytes from index 6 are not looked at.
bool decodeConnectionHeader(const uint8_t in[kConnectionHeaderSize], ConnectionHeader* out,
                            size_t* idSize) {
  out->version = get32(in);
  out->options = in[4];
  out->fdMode = static_cast<FdMode>(in[5]);
  *idSize = static_cast<size_t>(in[14]) | (static_cast<size_t>(in[15]) << 8);
  // An id is either absent or of the one accepted length, so a peer cannot make the caller read an
  // arbitrary amount.
  return *idSize == 0 || *idSize == kSessionIdSize;
}

std::vector<uint8_t> encodeNewSessionResponse(uint32_t version) {
  std::vector<uint8_t> out;
  put32(&out, version);
  putZeros(&out, 4);
  return out;
}

// The version is stored even when it is refused, so the caller can still see what was answered.
bool decodeNewSessionResponse(const uint8_t in[kNewSessionResponseSize], uint32_t* version) {
  *version = get32(in);
  return *version == kProtocolVersion;
}

std::vector<uint8_t> encodeConnectionInit() { return {'c', 'c', 'i', 0, 0, 0, 0, 0}; }

bool isConnectionInit(const uint8_t in[kConnectionInitSize]) {
  // Four bytes are compared, so the literal's terminating zero must match too; the remaining ones
  // are ignored.
  return std::memcmp(in, "cci", 4) == 0;
}

std::vector<uint8_t> encodeTransaction(const Transaction& transaction) {
  std::vector<uint8_t> out;
  // The table takes 4 bytes per offset. The total is needed up front because the header, which
  // goes first, carries it.
  const size_t body =
      kTransactionHeadSize + transaction.parcel.size() + 4 * transaction.fdOffsets.size();
  out.reserve(kCommandHeaderSize + body);
  putCommandHeader(&out, kTransact, body);
  put64(&out, transaction.address);
  put32(&out, transaction.code);
  put32(&out, transaction.flags);
  put64(&out, transaction.asyncNumber);
  put32(&out, static_cast<uint32_t>(transaction.parcel.size()));
  putZeros(&out, 12);
  out.insert(out.end(), transaction.parcel.begin(), transaction.parcel.end());
  for (uint32_t offset : transaction.fdOffsets) put32(&out, offset);
  return out;
}

// The status travels as the bit pattern of an unsigned value, and next() casts it back, so
// negative codes survive.
std::vector<uint8_t> encodeReply(const Reply& reply) {
  std::vector<uint8_t> out;
  const size_t body = kReplyHeadSize + reply.parcel.size() + 4 * reply.fdOffsets.size();
  out.reserve(kCommandHeaderSize + body);
  putCommandHeader(&out, kReply, body);
  put32(&out, static_cast<uint32_t>(reply.status));
  put32(&out, static_cast<uint32_t>(reply.parcel.size()));
  putZeros(&out, 12);
  out.insert(out.end(), reply.parcel.begin(), reply.parcel.end());
  for (uint32_t offset : reply.fdOffsets) put32(&out, offset);
  return out;
}

// The body is 8 bytes of address, 4 of amount and 4 of zeros; next() accepts no other size for
// this command.
std::vector<uint8_t> encodeDecStrong(const DecStrong& decStrong) {
  std::vector<uint8_t> out;
  putCommandHeader(&out, kDecStrong, kDecStrongSize);
  put64(&out, decStrong.address);
  put32(&out, decStrong.amount);
  putZeros(&out, 4);
  return out;
}

const char* wireErrorName(WireError error) {
  switch (error) {
    case WireError::kNone:
      return "none";
    case WireError::kUnknownCommand:
      return "an unknown command";
    case WireError::kBodyTooLarge:
      return "a message body over 100000 bytes";
    case WireError::kBadTransaction:
      return "a malformed transaction";
    case WireError::kBadReply:
      return "a malformed reply";
    case WireError::kBadDecStrong:
      return "a malformed reference-count decrement";
    case WireError::kBadDescriptors:
      return "descriptors not carried by a message";
    case WireError::kDescriptorHoard:
      return "more descriptors than a message carries, held before it was whole";
  }
  // Reached only by a value that is none of the enumerators.
  return "?";
}

void RpcReader::feed(const uint8_t* bytes, size_t size) {
  // The stream position of this read's first byte, counted from the start of the connection. It is
  // taken before the append, and feedDescriptors uses it, so the two must be called in that order
  // for each read.
  lastFeedAt_ = consumed_ + buffer_.size();
  buffer_.insert(buffer_.end(), bytes, bytes + size);
}

// `refused` ends the stream even if `fds` is empty. Otherwise the batch is remembered with the
// position of the bytes it came with.
void RpcReader::feedDescriptors(std::vector<binder_base::UniqueFd> fds, bool refused) {
  if (refused) {
    fail(WireError::kBadDescriptors);
    return;
  }
  if (fds.empty()) return;
  pendingFds_.push_back(PendingFds{lastFeedAt_, std::move(fds)});
  // Limits what a peer can make this side hold open while it leaves a message unfinished.
  if (pendingFds_.size() > kMaxPendingDescriptorBatches ||
      pendingFds_.back().fds.size() > binder_base::kMaxDescriptorsPerSend) {
    fail(WireError::kDescriptorHoard);
  }
}

// Lets the caller read no further than the current message: first the rest of the header, then the
// rest of the body. It returns 0 once the message is whole. The declared size is used as it
// stands; next() is what refuses one that is too large.
size_t RpcReader::missing() const {
  if (buffer_.size() < kCommandHeaderSize) return kCommandHeaderSize - buffer_.size();
  const size_t whole = kCommandHeaderSize + get32(&buffer_[4]);
  return whole > buffer_.size() ? whole - buffer_.size() : 0;
}

RpcReader::Result RpcReader::fail(WireError error) {
  // The first error is kept as the reason. Clearing both queues lets go of the bytes and
  // descriptors held so far.
  if (error_ == WireError::kNone) error_ = error;
  buffer_.clear();
  pendingFds_.clear();
  return Result::kMalformed;
}

// Takes one whole message off the front of the buffer. kWouldBlock consumes nothing, so the caller
// can feed more and ask again.
RpcReader::Result RpcReader::next(Message* out) {
  if (error_ != WireError::kNone) return Result::kMalformed;
  if (buffer_.size() < kCommandHeaderSize) return Result::kWouldBlock;
  const uint32_t command = get32(&buffer_[0]);
  const size_t bodySize = get32(&buffer_[4]);
  // The header is judged before the body has arrived, so a bad command or size fails at once
  // instead of being waited for.
  if (command > kDecStrong) return fail(WireError::kUnknownCommand);
  if (bodySize > kMaxBodySize) return fail(WireError::kBodyTooLarge);
  if (command == kDecStrong && bodySize != kDecStrongSize) return fail(WireError::kBadDecStrong);
  if (buffer_.size() < kCommandHeaderSize + bodySize) return Result::kWouldBlock;

  // Descriptors belong to the message whose header their bytes started.
  std::vector<binder_base::UniqueFd> fds;
  if (!pendingFds_.empty()) {
    if (pendingFds_.front().at < consumed_) return fail(WireError::kBadDescriptors);
    // A batch at a later position stays queued for a following message. With consumed_ at 0 and a
    // first message of 56 bytes, a batch at 56 is left for the second.
    if (pendingFds_.front().at == consumed_) {
      fds = std::move(pendingFds_.front().fds);
      pendingFds_.pop_front();
    }
  }
  // Copied out before the erase, which would otherwise invalidate the bytes that are parsed below.
  const std::vector<uint8_t> body(
      buffer_.begin() + kCommandHeaderSize,
      buffer_.begin() + static_cast<ptrdiff_t>(kCommandHeaderSize + bodySize));
  buffer_.erase(buffer_.begin(),
                buffer_.begin() + static_cast<ptrdiff_t>(kCommandHeaderSize + bodySize));
  // Advanced by exactly what was erased, so that consumed_ plus the buffer's size remains the
  // stream's length so far.
  consumed_ += kCommandHeaderSize + bodySize;
  // A later message's descriptors that started inside this one: not at a header.
  if (!pendingFds_.empty() && pendingFds_.front().at < consumed_) {
    return fail(WireError::kBadDescriptors);
  }

  *out = Message();
  // `*out` was reset, so fields of the other commands hold defaults. If the body proves malformed
  // below, it may be left partly filled and must not be used.
  out->command = static_cast<Command>(command);
  out->fds = std::move(fds);
  const uint8_t* b = body.data();
  switch (command) {
    case kTransact:
      // The fixed fields are read only after this check, which also meets decodeTable's condition
      // on `at`.
      if (body.size() < kTransactionHeadSize) return fail(WireError::kBadTransaction);
      out->transaction.address = get64(b);
      out->transaction.code = get32(b + 8);
      out->transaction.flags = get32(b + 12);
      out->transaction.asyncNumber = get64(b + 16);
      if (!decodeTable(body, kTransactionHeadSize, get32(b + 24), &out->transaction.parcel,
                       &out->transaction.fdOffsets)) {
        return fail(WireError::kBadTransaction);
      }
      break;
    case kReply:
      if (body.size() < kReplyHeadSize) return fail(WireError::kBadReply);
      // A reply carries no number of its call; only its order on the connection pairs them.
      out->reply.status = static_cast<int32_t>(get32(b));
      if (!decodeTable(body, kReplyHeadSize, get32(b + 4), &out->reply.parcel,
                       &out->reply.fdOffsets)) {
        return fail(WireError::kBadReply);
      }
      break;
    default:
      // No length check is needed here, as the size of a decrement was compared exactly before its
      // body was awaited.
      out->decStrong.address = get64(b);
      out->decStrong.amount = get32(b + 8);
      break;
  }
  return Result::kMessage;
}

}  // namespace binder_rpc
