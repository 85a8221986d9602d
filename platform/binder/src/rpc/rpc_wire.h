// The RPC binder wire format, version 1: what travels on each stream socket of a session.
//
//   connection header   client to server, first on every connection: u32 version, u8 options
//                       (0x01: incoming, the server calls on it), u8 fd transport mode, 8
//                       reserved, u16 session id size (0: a new session; else 32), then the id
//   new-session answer  server to client, 8 bytes: u32 agreed version, 4 reserved
//   "cci\0" + 4         sent by the side that will call on the connection, read by the side that
//                       serves it
//   commands            16-byte header (u32 command, u32 body size, 8 reserved) then the body:
//                       TRANSACT (40-byte head, parcel, u32 offsets of its fd objects), REPLY
//                       (20-byte head, parcel, offsets) or DEC_STRONG (16 bytes)
//
// All integers little-endian, no padding, reserved bytes sent as zero and ignored. RpcReader
// decodes commands from bytes it is fed and knows no socket; the encoders build whole messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "base/unique_fd.h"

namespace binder_rpc {

constexpr uint32_t kProtocolVersion = 1;

constexpr size_t kConnectionHeaderSize = 16;
constexpr size_t kSessionIdSize = 32;
constexpr size_t kNewSessionResponseSize = 8;
constexpr size_t kConnectionInitSize = 8;
constexpr size_t kCommandHeaderSize = 16;
constexpr size_t kTransactionHeadSize = 40;
constexpr size_t kReplyHeadSize = 20;
constexpr size_t kDecStrongSize = 16;
// A body bigger than this is never allocated: the connection ends, as the platform's does.
constexpr size_t kMaxBodySize = 100000;
// Oneway calls waiting for an earlier one to one object, beyond which the session ends.
constexpr size_t kMaxQueuedOneway = 10000;

constexpr uint8_t kOptionIncoming = 0x01;

enum class FdMode : uint8_t { kNone = 0, kUnix = 1, kTrusty = 2 };

enum Command : uint32_t { kTransact = 0, kReply = 1, kDecStrong = 2 };

// Special transaction codes, sent to address 0.
constexpr uint32_t kGetRoot = 0;
constexpr uint32_t kGetMaxThreads = 1;
constexpr uint32_t kGetSessionId = 2;

// Address words: bit 0 always set, bit 1 when the object lives on the server side.
constexpr uint32_t kAddressCreated = 0x1;
constexpr uint32_t kAddressForServer = 0x2;
// An address as one u64, options in the low half.
constexpr uint64_t makeAddress(bool forServer, uint32_t id) {
  return (static_cast<uint64_t>(id) << 32) | kAddressCreated | (forServer ? kAddressForServer : 0);
}
constexpr uint32_t addressOptions(uint64_t address) { return static_cast<uint32_t>(address); }

// In parcels: an fd object's type word.
constexpr int32_t kFdObjectType = 2;

struct ConnectionHeader {
  uint32_t version = kProtocolVersion;
  uint8_t options = 0;
  FdMode fdMode = FdMode::kNone;
  std::vector<uint8_t> sessionId;  // empty: a new session
};
std::vector<uint8_t> encodeConnectionHeader(const ConnectionHeader& header);
// The 16 fixed bytes; `*idSize` the size of the id that follows. Refuses an id size other than
// 0 or 32.
[[nodiscard]] bool decodeConnectionHeader(const uint8_t in[kConnectionHeaderSize],
                                          ConnectionHeader* out, size_t* idSize);

std::vector<uint8_t> encodeNewSessionResponse(uint32_t version);
[[nodiscard]] bool decodeNewSessionResponse(const uint8_t in[kNewSessionResponseSize],
                                            uint32_t* version);
std::vector<uint8_t> encodeConnectionInit();
[[nodiscard]] bool isConnectionInit(const uint8_t in[kConnectionInitSize]);

struct Transaction {
  uint64_t address = 0;
  uint32_t code = 0;
  uint32_t flags = 0;
  uint64_t asyncNumber = 0;
  std::vector<uint8_t> parcel;
  std::vector<uint32_t> fdOffsets;  // the object table
};
struct Reply {
  int32_t status = 0;
  std::vector<uint8_t> parcel;
  std::vector<uint32_t> fdOffsets;
};
struct DecStrong {
  uint64_t address = 0;
  uint32_t amount = 0;
};

// Whole messages, command header included.
std::vector<uint8_t> encodeTransaction(const Transaction& transaction);
std::vector<uint8_t> encodeReply(const Reply& reply);
std::vector<uint8_t> encodeDecStrong(const DecStrong& decStrong);

// A decoded command with the descriptors that came with it.
struct Message {
  Command command = kTransact;
  Transaction transaction;  // kTransact
  Reply reply;              // kReply
  DecStrong decStrong;      // kDecStrong
  std::vector<binder_base::UniqueFd> fds;
};

// Why a stream was refused, for the log.
enum class WireError {
  kNone,
  kUnknownCommand,
  kBodyTooLarge,
  kBadTransaction,  // shorter than its head, parcel beyond the body, or a ragged table
  kBadReply,
  kBadDecStrong,     // body not 16 bytes
  kBadDescriptors,   // descriptors without a command header to carry them, or refused ancillary
  kDescriptorHoard,  // more descriptor batches waiting than one message and the next can carry
};
const char* wireErrorName(WireError error);

// Decodes the commands of one connection from the bytes it is fed. It holds at most two batches
// of descriptors (the message being assembled and the next, whose header the last read may have
// started), as the host transport's reader does: a peer that sends more before a message is
// whole is refused, and the descriptors are closed.
class RpcReader {
 public:
  enum class Result { kMessage, kWouldBlock, kMalformed };

  void feed(const uint8_t* bytes, size_t size);
  // Descriptors that came with the bytes fed last; they belong to the command whose header
  // those bytes start. `refused`: the kernel cut them short or sent other ancillary data.
  void feedDescriptors(std::vector<binder_base::UniqueFd> fds, bool refused);
  // The next whole command; once malformed it stays so (error() says why).
  Result next(Message* out);
  WireError error() const { return error_; }
  // Bytes of a command not yet whole.
  [[nodiscard]] bool holdsPartial() const { return !buffer_.empty(); }
  size_t heldBytes() const { return buffer_.size(); }
  // Bytes still missing for the command being assembled (header first).
  size_t missing() const;

 private:
  Result fail(WireError error);

  std::vector<uint8_t> buffer_;
  // Descriptors and the stream offset (of buffer_'s start) at which their bytes began.
  struct PendingFds {
    size_t at;
    std::vector<binder_base::UniqueFd> fds;
  };
  std::deque<PendingFds> pendingFds_;
  size_t consumed_ = 0;    // stream offset of buffer_[0]
  size_t lastFeedAt_ = 0;  // stream offset of the bytes fed last
  WireError error_ = WireError::kNone;
};

}  // namespace binder_rpc
