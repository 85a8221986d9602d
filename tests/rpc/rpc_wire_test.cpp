// The RPC wire format against the captured transcripts: every connection's setup bytes and every
// command decode, and encode back to the very same bytes.
#include "rpc/rpc_wire.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vector_file.h"

namespace {

using binder_rpc::RpcReader;
using rpc_test::Direction;

// Captured streams take one path here: the setup bytes of each connection are decoded and stripped
// from the front, and the rest goes through an RpcReader and back through the encoders, which must
// reproduce the input. The session id learned on a connection that opened without one is what
// later connections are checked against, so they are handled in the order they opened. The tests
// after that cover what such a replay doesn't: a file descriptor's place in its parcel, hand-built
// bad commands, and bad session id sizes. This helper turns a bare vector file name into its path
// in the vector directory.
std::string vectorPath(const std::string& name) { return std::string(RPC_VECTOR_DIR "/") + name; }

// Anything that is neither a transaction nor a reply is encoded as a dec-strong, so a further kind
// of message would need its own case here.
std::vector<uint8_t> reencode(const binder_rpc::Message& message) {
  switch (message.command) {
    case binder_rpc::kTransact:
      return binder_rpc::encodeTransaction(message.transaction);
    case binder_rpc::kReply:
      return binder_rpc::encodeReply(message.reply);
    default:
      return binder_rpc::encodeDecStrong(message.decStrong);
  }
}

// Decodes `commands` fed in pieces of `piece` bytes; each message must encode to its own bytes.
std::vector<binder_rpc::Message> decodeAll(const std::vector<uint8_t>& commands, size_t piece) {
  RpcReader reader;
  std::vector<binder_rpc::Message> messages;
  // Offset of the first input byte not yet matched by a re-encoded message. It advances by the
  // encoded length, so an encoder that adds or drops a byte also throws off the comparisons after
  // it.
  size_t encodedUpTo = 0;
  for (size_t at = 0; at < commands.size(); at += piece) {
    // The last piece may be shorter: 10 bytes in pieces of 4 are fed as 4, 4 and 2.
    reader.feed(commands.data() + at, std::min(piece, commands.size() - at));
    binder_rpc::Message message;
    RpcReader::Result result;
    // One feed can complete several messages or none, so the reader is drained before it gets more
    // bytes.
    while ((result = reader.next(&message)) == RpcReader::Result::kMessage) {
      const std::vector<uint8_t> encoded = reencode(message);
      EXPECT_EQ(std::vector<uint8_t>(
                    commands.begin() + static_cast<ptrdiff_t>(encodedUpTo),
                    commands.begin() + static_cast<ptrdiff_t>(encodedUpTo + encoded.size())),
                encoded);
      encodedUpTo += encoded.size();
      messages.push_back(std::move(message));
    }
    // Running out of input is the one accepted way to stop; a malformed command leaves the inner
    // loop too and is caught here.
    EXPECT_EQ(result, RpcReader::Result::kWouldBlock);
  }
  // Together these two checks account for the whole stream: no byte was left unmatched, and the
  // reader isn't waiting for the rest of a cut-off command.
  EXPECT_EQ(encodedUpTo, commands.size());
  EXPECT_FALSE(reader.holdsPartial());
  return messages;
}

class RpcVectorTest : public testing::TestWithParam<std::string> {};

TEST_P(RpcVectorTest, EveryConnectionDecodesAndEncodesToTheSameBytes) {
  const rpc_test::VectorFile file = rpc_test::readVectorFile(vectorPath(GetParam()));
  ASSERT_FALSE(file.connections.empty());
  // Outlives the loop body: filled by the connection that sends no id, then compared with the id
  // the later ones send.
  std::vector<uint8_t> sessionId;
  size_t commandCount = 0;
  for (int fd : file.connections) {
    SCOPED_TRACE("connection fd " + std::to_string(fd));
    const std::vector<uint8_t> up = file.stream(fd, Direction::kClientToServer);
    const std::vector<uint8_t> down = file.stream(fd, Direction::kServerToClient);

    ASSERT_GE(up.size(), binder_rpc::kConnectionHeaderSize);
    binder_rpc::ConnectionHeader header;
    size_t idSize = 0;
    ASSERT_TRUE(binder_rpc::decodeConnectionHeader(up.data(), &header, &idSize));
    EXPECT_EQ(header.version, binder_rpc::kProtocolVersion);
    // The id follows the 16 fixed bytes and must be in the header before it is encoded again, so
    // that headerBytes spans both: 48 bytes with an id of 32, 16 with none.
    header.sessionId.assign(up.begin() + 16, up.begin() + 16 + static_cast<ptrdiff_t>(idSize));
    const std::vector<uint8_t> headerBytes = binder_rpc::encodeConnectionHeader(header);
    EXPECT_EQ(
        std::vector<uint8_t>(up.begin(), up.begin() + static_cast<ptrdiff_t>(headerBytes.size())),
        headerBytes);
    size_t upAt = headerBytes.size();
    size_t downAt = 0;
    const bool incoming = (header.options & binder_rpc::kOptionIncoming) != 0;
    if (idSize == 0) {
      // A new session: the server answers the version, then hands out the id on request.
      uint32_t version = 0;
      ASSERT_GE(down.size(), binder_rpc::kNewSessionResponseSize);
      EXPECT_TRUE(binder_rpc::decodeNewSessionResponse(down.data(), &version));
      EXPECT_EQ(std::vector<uint8_t>(down.begin(), down.begin() + 8),
                binder_rpc::encodeNewSessionResponse(version));
      downAt = binder_rpc::kNewSessionResponseSize;
    } else {
      EXPECT_EQ(header.sessionId, sessionId);
    }
    // The side that will call on the connection opens it with "cci".
    const std::vector<uint8_t>& caller = incoming ? down : up;
    // A reference, so that stepping over the opening bytes moves the cursor of the calling side
    // and leaves the other direction's where it is.
    size_t& callerAt = incoming ? downAt : upAt;
    ASSERT_GE(caller.size(), callerAt + binder_rpc::kConnectionInitSize);
    EXPECT_TRUE(binder_rpc::isConnectionInit(caller.data() + callerAt));
    EXPECT_EQ(std::vector<uint8_t>(caller.begin() + static_cast<ptrdiff_t>(callerAt),
                                   caller.begin() + static_cast<ptrdiff_t>(callerAt + 8)),
              binder_rpc::encodeConnectionInit());
    callerAt += binder_rpc::kConnectionInitSize;

    // Pieces of 1 put a break between any two bytes, 7 cuts across the four-byte fields, and 4096
    // can hand over many commands at once.
    for (const size_t piece : {size_t{1}, size_t{7}, size_t{4096}}) {
      SCOPED_TRACE("fed in pieces of " + std::to_string(piece));
      const auto upMessages = decodeAll(
          std::vector<uint8_t>(up.begin() + static_cast<ptrdiff_t>(upAt), up.end()), piece);
      const auto downMessages = decodeAll(
          std::vector<uint8_t>(down.begin() + static_cast<ptrdiff_t>(downAt), down.end()), piece);
      // Counted in one of the three passes only, since each pass decodes the same commands. The
      // total guards against a vector that passes because it holds no commands.
      if (piece == 1) commandCount += upMessages.size() + downMessages.size();
      // The session id comes as the GET_SESSION_ID answer: a byte vector of 32.
      if (idSize == 0 && piece == 1) {
        // The id is taken from the second message the server sends. Its parcel is a four-byte
        // little-endian length and the data, 4 + 32 = 36 bytes, so byte 0 holds 32 and the id
        // starts at byte 4.
        ASSERT_GE(downMessages.size(), 2u);
        const std::vector<uint8_t>& parcel = downMessages[1].reply.parcel;
        ASSERT_EQ(parcel.size(), 36u);
        EXPECT_EQ(parcel[0], 32);
        sessionId.assign(parcel.begin() + 4, parcel.end());
      }
    }
  }
  EXPECT_GT(commandCount, 0u);
}

INSTANTIATE_TEST_SUITE_P(Vectors, RpcVectorTest, testing::ValuesIn(rpc_test::vectorFiles()));

TEST(RpcWireTest, DescriptorMessageOfTheUnixModeVectorListsItsFdObject) {
  const rpc_test::VectorFile file = rpc_test::readVectorFile(vectorPath("03-fd-unix-mode.txt"));
  const std::vector<uint8_t> up = file.stream(5, Direction::kClientToServer);
  RpcReader reader;
  // Skips 16 bytes of connection header and 8 of opening message. This fits only a connection that
  // sends no session id; with one of 32 bytes the commands would start at 56.
  reader.feed(up.data() + 24, up.size() - 24);
  binder_rpc::Message message;
  std::vector<binder_rpc::Transaction> transactions;
  while (reader.next(&message) == RpcReader::Result::kMessage) {
    transactions.push_back(message.transaction);
  }
  ASSERT_FALSE(transactions.empty());
  const binder_rpc::Transaction& readFd = transactions.back();
  EXPECT_EQ(readFd.code, 8u);
  EXPECT_EQ(readFd.address, binder_rpc::makeAddress(true, 0));
  // The table entry is an offset into the parcel, and the object found there begins with its type.
  ASSERT_EQ(readFd.fdOffsets, std::vector<uint32_t>{48});
  EXPECT_EQ(readFd.parcel[48], binder_rpc::kFdObjectType);
}

// One malformed command of each kind, after a good one: the good one comes out, then the
// reader refuses the stream and stays refused.
TEST(RpcWireTest, MalformedCommandsEndTheStream) {
  const std::vector<uint8_t> good =
      binder_rpc::encodeDecStrong({binder_rpc::makeAddress(true, 0), 1});
  // Builds the 16-byte command header: the command in bytes 0 to 3 and the body size in 4 to 7,
  // both little-endian, the rest zero. The size is only a claim; no body is added.
  auto header = [](uint32_t command, uint32_t bodySize) {
    std::vector<uint8_t> out(16, 0);
    for (int i = 0; i < 4; ++i) {
      out[i] = static_cast<uint8_t>(command >> (8 * i));
      out[4 + i] = static_cast<uint8_t>(bodySize >> (8 * i));
    }
    return out;
  };
  // Appends without touching the size in the header, so a case can make the two disagree.
  auto withBody = [](std::vector<uint8_t> head, std::vector<uint8_t> body) {
    head.insert(head.end(), body.begin(), body.end());
    return head;
  };
  std::vector<uint8_t> transactionParcelTooBig(40, 0);
  transactionParcelTooBig[24] = 1;  // parcelDataSize 1 of a body with no parcel
  // The body is 40 bytes of fixed head and 4 more. Taking 1 for the parcel leaves 3, which is no
  // whole number of four-byte offsets.
  std::vector<uint8_t> raggedTable(44, 0);
  raggedTable[24] = 1;  // a parcel of 1 byte and a table of 3
  std::vector<uint8_t> replyParcelTooBig(20, 0);
  // Claims a parcel of 8 bytes in a body that ends with its 20-byte head.
  replyParcelTooBig[4] = 8;
  // Some rows, such as the oversized body and the dec-strong of 17, carry a header alone. The
  // reader has to refuse these from the header; waiting for the body would give kWouldBlock.
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    binder_rpc::WireError error;
  } cases[] = {
      {"unknown command", header(3, 0), binder_rpc::WireError::kUnknownCommand},
      {"body over the limit", header(0, binder_rpc::kMaxBodySize + 1),
       binder_rpc::WireError::kBodyTooLarge},
      {"dec-strong too short", withBody(header(2, 12), std::vector<uint8_t>(12)),
       binder_rpc::WireError::kBadDecStrong},
      {"dec-strong too long", header(2, 17), binder_rpc::WireError::kBadDecStrong},
      {"transaction shorter than its head", withBody(header(0, 39), std::vector<uint8_t>(39)),
       binder_rpc::WireError::kBadTransaction},
      {"transaction parcel beyond its body", withBody(header(0, 40), transactionParcelTooBig),
       binder_rpc::WireError::kBadTransaction},
      {"ragged object table", withBody(header(0, 44), raggedTable),
       binder_rpc::WireError::kBadTransaction},
      {"reply shorter than its head", withBody(header(1, 19), std::vector<uint8_t>(19)),
       binder_rpc::WireError::kBadReply},
      {"reply parcel beyond its body", withBody(header(1, 20), replyParcelTooBig),
       binder_rpc::WireError::kBadReply},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RpcReader reader;
    std::vector<uint8_t> stream = withBody(good, c.bytes);
    reader.feed(stream.data(), stream.size());
    binder_rpc::Message message;
    ASSERT_EQ(reader.next(&message), RpcReader::Result::kMessage);
    EXPECT_EQ(reader.next(&message), RpcReader::Result::kMalformed);
    EXPECT_EQ(reader.error(), c.error);
    // A well-formed command fed after the error must not revive the reader, because the command
    // boundaries are lost once one command is bad.
    reader.feed(good.data(), good.size());
    EXPECT_EQ(reader.next(&message), RpcReader::Result::kMalformed);
  }
}

TEST(RpcWireTest, ConnectionHeaderRefusesSessionIdSizesOtherThanNoneOr32) {
  for (const uint16_t size : {uint16_t{1}, uint16_t{31}, uint16_t{33}, uint16_t{0xffff}}) {
    binder_rpc::ConnectionHeader header;
    std::vector<uint8_t> bytes = binder_rpc::encodeConnectionHeader(header);
    // Overwrites the little-endian size field at bytes 14 and 15 of an otherwise valid header. 31
    // and 33 sit on either side of the accepted 32, and 0xffff fills both bytes.
    bytes[14] = static_cast<uint8_t>(size);
    bytes[15] = static_cast<uint8_t>(size >> 8);
    size_t idSize = 0;
    EXPECT_FALSE(binder_rpc::decodeConnectionHeader(bytes.data(), &header, &idSize)) << size;
  }
}

}  // namespace
