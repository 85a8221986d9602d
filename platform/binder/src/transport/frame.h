// Frames of the host binder transport: what travels on one connection between two processes.
//
// Layout
// ======
// A connection is a byte stream of frames. Both ends run on the same host, so every number is in
// the host's byte order (little-endian on every machine we build for) and no field is padded:
//
//   Frame        = u32 payloadLength, u32 kind, payload[payloadLength]
//
//   TRANSACTION  = u64 transactionId       sender's id for this call, unique on the connection
//                  u64 target               receiver's node id; 0 is the published binder
//                  u64 nestedIn            id of a call the receiver made to the sender and that
//                                           the sender is serving right now; 0 for none
//                  u32 code, u32 flags      as given to AIBinder_transact
//                  u32 dataSize, u32 objectCount
//                  u8  data[dataSize]      the request parcel's bytes
//                  Object[objectCount]
//
//   REPLY        = u64 transactionId       the TRANSACTION answered
//                  i32 status               the callee's binder_status_t
//                  u32 dataSize, u32 objectCount
//                  u8  data[dataSize]      the reply parcel's bytes (none unless status is 0)
//                  Object[objectCount]
//
//   DEC_REFS     = u64 nodeId, u32 count   the sender's proxy for the receiver's node `nodeId`
//                                           is gone; it had received the node `count` times
//
//   HELLO        = u32 version              kHandshakeVersion
//                  u8  token[16]            the sender's process token (see below)
//                  u32 onewayRoom          bytes of queued oneway TRANSACTION frames the
//                                           sender takes from the receiver (see "Oneway room")
//
//   WELCOME      = u32 accepted             1: the connection is the one the two processes use;
//                                           0: refused (another one is), the sender closes it
//
//   LOOKUP       = u64 transactionId       as for TRANSACTION; answered by a REPLY whose parcel
//                  u32 nameLength          holds the binder the receiver publishes under the
//                  u8  name[nameLength]    name (STATUS_NAME_NOT_FOUND: it publishes none)
//
//   CREDIT       = u32 bytes                oneway TRANSACTION frames of that many bytes (whole
//                                           frames, header included) that the receiver of them
//                                           has started since its last CREDIT; never 0
//
//   Object       = u32 offset               of the binder's 28-byte slot in data
//                  u32 owner                1: a node of the sender, 2: a node of the receiver,
//                                           3: a file descriptor (nodeId 0, no interface
//                                           descriptor), passed with the frame (see below)
//                  u64 nodeId
//                  u32 descriptorLength    bytes of the interface descriptor that follow (may
//                                           be 0: unknown, the receiver asks the object)
//                  u8  descriptor[descriptorLength]
//
// File descriptors
// ================
// A TRANSACTION or REPLY whose parcel holds file descriptors declares each one as an object
// entry of owner 3 at its slot, and the descriptors themselves go with the frame's first bytes
// as SCM_RIGHTS ancillary data (base/io.h), in the order of those entries: at most
// kMaxDescriptorsPerFrame, all in one send. The receiver matches what arrived to the frame the
// bytes belong to: a frame must come with exactly the descriptors it declares, in one piece,
// and no other frame may come with any. Anything else (descriptors beyond what a frame declares,
// fewer, descriptors with a frame of another kind, or ancillary data cut short by the kernel) is
// malformed: the connection closes and every descriptor received on it is closed.
//
// Handshake
// =========
// The accepting side sends HELLO as soon as it accepts. The connecting side then either closes
// the socket (it already has a connection to that process) or answers with its own HELLO, and the
// accepting side ends the handshake with WELCOME. Nothing else is sent before; HELLO and WELCOME
// never appear later. The token tells two connections to one process apart from connections to
// two processes; it is never trusted for anything else (identity is SO_PEERCRED).
//
// Oneway room
// ===========
// Each side announces in its HELLO how many bytes of oneway calls it keeps queued for the other
// (BINDER_HOST_ONEWAY_ROOM, default kDefaultOnewayRoom: a device's asynchronous buffer). A
// sender counts the bytes of every oneway TRANSACTION frame it sends and gives them back as
// CREDITs come; a oneway call whose frame does not fit the room left fails on the sender with
// STATUS_FAILED_TRANSACTION (after at most kOnewayRoomWaitMs, connection.h), as on a device,
// and a frame larger than the whole room never fits. The receiver returns credit as the calls
// start, gathered: once a quarter of the room is owed, or when none of that peer's oneway calls
// is left queued. A peer whose queued oneway calls exceed the room it was given ignored the
// credit, and its connection is killed.
//
// Guarantees
// ==========
//   - Self-delimiting: the 8-byte header gives the size of the rest, so a reader needs the header
//     and then exactly payloadLength bytes.
//   - Bounded: payloadLength is checked against kMaxFramePayload before any memory is set
//     aside for the payload, so a peer's four bytes cannot make the reader allocate more than
//     that; the payload's buffer then grows with the bytes that arrive, so a header that claims
//     much and a peer that sends little cost little. dataSize never exceeds kMaxParcelData (the
//     device's binder buffer, 1 MiB - 8 KiB).
//   - Exact: a payload that leaves bytes over, runs short, or carries an impossible count is
//     malformed; the reader then closes the connection (nothing of it is delivered).
//   - Object entries are only structurally decoded here; whether an entry's offset is a proper
//     slot and whether a receiver node exists is checked when the frame is delivered, and a bad
//     entry fails that one transaction (see connection.h).
//
// Sending and receiving without copies
// ====================================
//   - A frame goes out as up to three pieces (OutgoingFrame): the header with the fixed fields,
//     the parcel's bytes where they lie, and the object table; one sendmsg carries all three.
//   - FrameReader is fed bytes and decodes them; it knows nothing of sockets. Its buffer is kept
//     across frames and keeps the bytes of the next frame that came with the last one, so one
//     receive usually brings in a whole frame, or several. The parcel data of a large
//     TRANSACTION or REPLY is received straight into the storage the parcel adopts (a
//     ParcelBytes, never zero-filled), so those bytes are copied once, by the kernel.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <sys/uio.h>

#include <android/binder_host.h>

#include "base/byte_buffer.h"
#include "base/parcel_slots.h"
#include "base/unique_fd.h"

namespace binder_transport {

// =================================================================================================
// Limits

// Parcel bytes one transaction or reply may carry: the device's binder buffer (1 MiB - 8 KiB).
constexpr size_t kMaxParcelData = 1024 * 1024 - 8 * 1024;

// Longest interface descriptor carried in an object entry.
constexpr size_t kMaxDescriptorLength = 1024;

// Allowance beyond the parcel data for the fixed fields and the object table. The object table
// of a frame must fit in it: like the device's offsets array, it counts against the buffer.
constexpr size_t kFrameAllowance = 256 * 1024;

// Largest payloadLength a reader accepts.
constexpr size_t kMaxFramePayload = kMaxParcelData + kFrameAllowance;

constexpr size_t kFrameHeaderSize = 8;

// Longest instance name a LOOKUP carries (a socket path is far shorter anyway).
constexpr size_t kMaxInstanceNameLength = 1024;

constexpr uint32_t kHandshakeVersion = 2;

// Room for queued oneway calls announced when nothing else is set: half of a device's 1 MiB
// transaction buffer, which is what its asynchronous calls may hold.
constexpr uint32_t kDefaultOnewayRoom = 512 * 1024;
// Bounds of BINDER_HOST_ONEWAY_ROOM (bytes); a value outside them, or not a number, is ignored.
constexpr uint32_t kMinOnewayRoom = 4 * 1024;
constexpr uint32_t kMaxOnewayRoom = 64 * 1024 * 1024;

// The most file descriptors one TRANSACTION or REPLY carries, as every transaction.
constexpr size_t kMaxDescriptorsPerFrame = binder_base::kMaxDescriptorsPerTransaction;

enum class FrameKind : uint32_t {
  kTransaction = 1,
  kReply = 2,
  kDecRefs = 3,
  kHello = 4,
  kWelcome = 5,
  kLookup = 6,
  kCredit = 7,
};

// Random for each process (transport/handshake.h); compared only for equality and order.
using ProcessToken = std::array<uint8_t, 16>;

// =================================================================================================
// Decoded frames (owned values; nothing points into the reader's buffer)

enum class ObjectOwner : uint32_t {
  kSenderNode = 1,      // an object of the sender; the receiver holds a proxy for it
  kReceiverNode = 2,    // an object of the receiver, coming home
  kFileDescriptor = 3,  // a file descriptor passed with the frame (not an object at all)
};

struct WireObject {
  uint32_t offset = 0;
  ObjectOwner owner = ObjectOwner::kSenderNode;
  uint64_t nodeId = 0;
  std::string descriptor;
};

struct TransactionFrame {
  uint64_t transactionId = 0;
  uint64_t target = 0;
  uint64_t nestedIn = 0;
  uint32_t code = 0;
  uint32_t flags = 0;
  binder_base::ParcelBytes data;
  std::vector<WireObject> objects;
  // The descriptors that came with the frame, one for each kFileDescriptor entry, in order.
  std::vector<binder_base::UniqueFd> descriptors;
};

struct ReplyFrame {
  uint64_t transactionId = 0;
  int32_t status = 0;
  binder_base::ParcelBytes data;
  std::vector<WireObject> objects;
  std::vector<binder_base::UniqueFd> descriptors;  // as for TransactionFrame
};

struct DecRefsFrame {
  uint64_t nodeId = 0;
  uint32_t count = 0;
};

struct HelloFrame {
  uint32_t version = kHandshakeVersion;
  ProcessToken token{};
  uint32_t onewayRoom = kDefaultOnewayRoom;
};

struct WelcomeFrame {
  bool accepted = false;
};

struct LookupFrame {
  uint64_t transactionId = 0;
  std::string name;
};

struct CreditFrame {
  uint32_t bytes = 0;
};

using Frame = std::variant<TransactionFrame, ReplyFrame, DecRefsFrame, HelloFrame, WelcomeFrame,
                           LookupFrame, CreditFrame>;

// =================================================================================================
// Encoding

// The parcel a TRANSACTION or REPLY carries, borrowed: it must outlive the frame built from it.
struct ParcelView {
  const uint8_t* data = nullptr;
  size_t size = 0;
  const std::vector<WireObject>* objects = nullptr;  // null: no objects
};

// A frame ready to be sent as up to three pieces: `head` (header and fixed fields, owned), the
// parcel bytes (borrowed from the ParcelView it was built from) and the object table (owned).
class OutgoingFrame {
 public:
  OutgoingFrame() = default;
  // A frame already encoded whole (the small kinds); `bytes` is kept.
  explicit OutgoingFrame(std::vector<uint8_t> bytes);
  OutgoingFrame(const OutgoingFrame&) = delete;
  OutgoingFrame& operator=(const OutgoingFrame&) = delete;

  // The pieces, in order, for sendmsg; valid while this frame lives and is not moved.
  const iovec* pieces() const { return pieces_; }
  size_t pieceCount() const { return pieceCount_; }
  size_t size() const;
  // The whole frame in one vector (tests, fuzzers, handshake); without its descriptors.
  std::vector<uint8_t> flatten() const;

  // The file descriptors to pass with the frame (borrowed: the parcel keeps them open), in the
  // order of its kFileDescriptor entries.
  void setDescriptors(std::vector<int> descriptors) { descriptors_ = std::move(descriptors); }
  const std::vector<int>& descriptors() const { return descriptors_; }

 private:
  friend bool buildTransaction(const TransactionFrame&, ParcelView, OutgoingFrame*);
  friend bool buildReply(uint64_t, int32_t, ParcelView, OutgoingFrame*);
  void setPieces(const uint8_t* data, size_t dataSize);

  uint8_t head_[48] = {};  // the largest header plus fixed fields: TRANSACTION's 8 + 40
  size_t headSize_ = 0;
  std::vector<uint8_t> tail_;  // object table, or the whole of a small frame
  iovec pieces_[3] = {};
  size_t pieceCount_ = 0;
  std::vector<int> descriptors_;
};

// Builds a TRANSACTION or REPLY around `parcel` without copying its data. Fails (returns false)
// when data exceeds kMaxParcelData, a descriptor exceeds kMaxDescriptorLength, the payload
// would exceed kMaxFramePayload or there are more than kMaxDescriptorsPerFrame file
// descriptor entries: such a frame is never sent.
[[nodiscard]] bool buildTransaction(const TransactionFrame& header, ParcelView parcel,
                                    OutgoingFrame* out);
[[nodiscard]] bool buildReply(uint64_t transactionId, int32_t status, ParcelView parcel,
                              OutgoingFrame* out);

// The same frames as one vector (header included); data and objects are copied. Fails as the
// builders do, leaving `out` untouched.
[[nodiscard]] bool encodeTransaction(const TransactionFrame& header, ParcelView parcel,
                                     std::vector<uint8_t>* out);
[[nodiscard]] bool encodeReply(uint64_t transactionId, int32_t status, ParcelView parcel,
                               std::vector<uint8_t>* out);
std::vector<uint8_t> encodeDecRefs(uint64_t nodeId, uint32_t count);
std::vector<uint8_t> encodeHello(const HelloFrame& hello);
std::vector<uint8_t> encodeWelcome(bool accepted);
// `bytes` must not be 0.
std::vector<uint8_t> encodeCredit(uint32_t bytes);
// Fails (returns false, `out` untouched) for a name beyond kMaxInstanceNameLength.
[[nodiscard]] bool encodeLookup(uint64_t transactionId, const std::string& name,
                                std::vector<uint8_t>* out);

// Whether encodeTransaction / encodeReply would accept a parcel of `dataSize` bytes with these
// objects (node ids do not change the size), so a sender can check before it registers anything.
[[nodiscard]] bool transactionFits(size_t dataSize, const std::vector<WireObject>& objects);
[[nodiscard]] bool replyFits(size_t dataSize, const std::vector<WireObject>& objects);
// Bytes of the TRANSACTION frame (header included) for this parcel: what a oneway call takes
// of the receiver's room, counted alike by both ends.
size_t transactionFrameSize(size_t dataSize, const std::vector<WireObject>& objects);

// =================================================================================================
// Decoding

// Decodes one payload of the given kind (the bytes after the header). False when the kind is
// unknown or the payload is malformed in any way listed above.
[[nodiscard]] bool decodeFrame(uint32_t kind, const uint8_t* payload, size_t size, Frame* out);

// Reassembles frames from the bytes of a stream. Byte-pure: it is fed bytes (feed(), or a
// receive straight into receiveSpace()) and decodes them (next()); readFrame() is the one loop
// that feeds it from a socket. One reader per stream, used by one thread at a time.
class FrameReader {
 public:
  enum class Result {
    kFrame,       // *out holds the next frame
    kWouldBlock,  // no whole frame yet: more bytes are needed
    kClosed,      // the peer closed the stream (or it failed) at a frame boundary or inside one
    kMalformed,   // oversized or undecodable frame: the connection must be closed
  };

  FrameReader();
  ~FrameReader();
  FrameReader(FrameReader&&) noexcept;
  FrameReader& operator=(FrameReader&&) noexcept;

  // ---- Byte-fed decoding ---------------------------------------------------------------------

  // Appends bytes of the stream (copied).
  void feed(const uint8_t* bytes, size_t size);
  // The next whole frame among the bytes fed so far; kWouldBlock when it is not all there yet.
  // After kMalformed the reader stays malformed.
  [[nodiscard]] Result next(Frame* out);
  // Whether next() would give a frame (or fail) without more bytes.
  [[nodiscard]] bool frameReady() const;

  // Where the next bytes of the stream should land, and how many may: the tail of the buffer,
  // or, inside the data of a large parcel, the parcel's own storage. Never null, never empty.
  iovec receiveSpace();
  // `size` bytes landed at receiveSpace().
  void received(size_t size);
  // File descriptors came with the bytes received last (they belong to the frame those bytes
  // end in). `refused`: the kernel reported more, or other ancillary data: malformed.
  void receivedDescriptors(std::vector<binder_base::UniqueFd> descriptors, bool refused = false);
  // Bytes still missing to complete the frame being assembled (0 when unknown or complete).
  size_t missingForFrame() const;
  // Memory the reader holds (its buffer and a large parcel's storage), and whether it holds
  // bytes of a frame that is not whole yet.
  [[nodiscard]] size_t heldBytes() const;
  [[nodiscard]] bool holdsPartialFrame() const;

  // ---- Reading a socket ----------------------------------------------------------------------

  // The next frame from `fd`: decoded from buffered bytes when they hold one, else after
  // receiving until it is in. `wait`: block for bytes (the socket must be blocking for that);
  // else stop with kWouldBlock when the socket has none.
  [[nodiscard]] Result readFrame(int fd, Frame* out, bool wait = false);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace binder_transport
