// The frame format: round trips, and every way a payload can be malformed.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "base/unique_fd.h"
#include "transport/frame.h"

namespace binder_transport {

using binder_base::kBinderSlotSize;
using binder_base::UniqueFd;

namespace {

std::vector<uint8_t> payloadOf(const std::vector<uint8_t>& frame) {
  return std::vector<uint8_t>(frame.begin() + kFrameHeaderSize, frame.end());
}

uint32_t kindOf(const std::vector<uint8_t>& frame) {
  uint32_t kind = 0;
  std::memcpy(&kind, frame.data() + 4, 4);
  return kind;
}

std::vector<uint8_t> sampleTransaction() {
  TransactionFrame header;
  header.transactionId = 7;
  header.target = 3;
  header.nestedIn = 5;
  header.code = 42;
  header.flags = 1;
  const std::vector<uint8_t> data(64, 0xab);
  const std::vector<WireObject> objects = {
      {4, ObjectOwner::kSenderNode, 11, "a.b.IFoo"},
      {32, ObjectOwner::kReceiverNode, 12, ""},
  };
  std::vector<uint8_t> frame;
  EXPECT_TRUE(encodeTransaction(header, ParcelView{data.data(), data.size(), &objects}, &frame));
  return frame;
}

TEST(FrameTest, TransactionRoundTrips) {
  const std::vector<uint8_t> frame = sampleTransaction();
  uint32_t length = 0;
  std::memcpy(&length, frame.data(), 4);
  ASSERT_EQ(length, frame.size() - kFrameHeaderSize);
  Frame decoded;
  const std::vector<uint8_t> payload = payloadOf(frame);
  ASSERT_TRUE(decodeFrame(kindOf(frame), payload.data(), payload.size(), &decoded));
  const auto& t = std::get<TransactionFrame>(decoded);
  EXPECT_EQ(t.transactionId, 7u);
  EXPECT_EQ(t.target, 3u);
  EXPECT_EQ(t.nestedIn, 5u);
  EXPECT_EQ(t.code, 42u);
  EXPECT_EQ(t.flags, 1u);
  EXPECT_EQ(std::vector<uint8_t>(t.data.begin(), t.data.end()), std::vector<uint8_t>(64, 0xab));
  ASSERT_EQ(t.objects.size(), 2u);
  EXPECT_EQ(t.objects[0].offset, 4u);
  EXPECT_EQ(t.objects[0].owner, ObjectOwner::kSenderNode);
  EXPECT_EQ(t.objects[0].nodeId, 11u);
  EXPECT_EQ(t.objects[0].descriptor, "a.b.IFoo");
  EXPECT_EQ(t.objects[1].owner, ObjectOwner::kReceiverNode);
  EXPECT_EQ(t.objects[1].descriptor, "");
}

TEST(FrameTest, ReplyAndDecRefsRoundTrip) {
  const std::vector<uint8_t> data = {1, 2, 3, 4};
  std::vector<uint8_t> reply;
  ASSERT_TRUE(encodeReply(9, -32, ParcelView{data.data(), data.size(), nullptr}, &reply));
  Frame decoded;
  std::vector<uint8_t> payload = payloadOf(reply);
  ASSERT_TRUE(decodeFrame(kindOf(reply), payload.data(), payload.size(), &decoded));
  EXPECT_EQ(std::get<ReplyFrame>(decoded).transactionId, 9u);
  EXPECT_EQ(std::get<ReplyFrame>(decoded).status, -32);
  const auto& got = std::get<ReplyFrame>(decoded).data;
  EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), data);

  const std::vector<uint8_t> dec = encodeDecRefs(77, 3);
  payload = payloadOf(dec);
  ASSERT_TRUE(decodeFrame(kindOf(dec), payload.data(), payload.size(), &decoded));
  EXPECT_EQ(std::get<DecRefsFrame>(decoded).nodeId, 77u);
  EXPECT_EQ(std::get<DecRefsFrame>(decoded).count, 3u);
}

// Offsets into the sample transaction's payload.
constexpr size_t kDataSizeAt = 32;
constexpr size_t kObjectCountAt = 36;
constexpr size_t kFirstObjectAt = 40 + 64;

void putU32(std::vector<uint8_t>* payload, size_t at, uint32_t value) {
  std::memcpy(payload->data() + at, &value, 4);
}

TEST(FrameTest, MalformedPayloadsAreRefused) {
  struct Case {
    const char* name;
    void (*mutate)(std::vector<uint8_t>*, uint32_t*);
  };
  const Case cases[] = {
      {"one byte short", [](std::vector<uint8_t>* p, uint32_t*) { p->pop_back(); }},
      {"one byte over", [](std::vector<uint8_t>* p, uint32_t*) { p->push_back(0); }},
      {"empty", [](std::vector<uint8_t>* p, uint32_t*) { p->clear(); }},
      {"unknown kind", [](std::vector<uint8_t>*, uint32_t* kind) { *kind = 99; }},
      {"data size beyond payload",
       [](std::vector<uint8_t>* p, uint32_t*) { putU32(p, kDataSizeAt, 1000); }},
      {"data size beyond limit",
       [](std::vector<uint8_t>* p, uint32_t*) {
         putU32(p, kDataSizeAt, static_cast<uint32_t>(kMaxParcelData + 4));
       }},
      {"more objects than slots fit",
       [](std::vector<uint8_t>* p, uint32_t*) { putU32(p, kObjectCountAt, 3); }},
      {"object count wraps",
       [](std::vector<uint8_t>* p, uint32_t*) { putU32(p, kObjectCountAt, 0xffffffffu); }},
      {"unknown owner",
       [](std::vector<uint8_t>* p, uint32_t*) { putU32(p, kFirstObjectAt + 4, 3); }},
      {"descriptor beyond payload",
       [](std::vector<uint8_t>* p, uint32_t*) { putU32(p, kFirstObjectAt + 16, 500); }},
      {"descriptor beyond limit",
       [](std::vector<uint8_t>* p, uint32_t*) {
         putU32(p, kFirstObjectAt + 16, static_cast<uint32_t>(kMaxDescriptorLength + 1));
       }},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> frame = sampleTransaction();
    std::vector<uint8_t> payload = payloadOf(frame);
    uint32_t kind = kindOf(frame);
    c.mutate(&payload, &kind);
    Frame decoded;
    EXPECT_FALSE(decodeFrame(kind, payload.data(), payload.size(), &decoded)) << c.name;
  }
  const std::vector<uint8_t> zero_count = encodeDecRefs(1, 0);
  const std::vector<uint8_t> payload = payloadOf(zero_count);
  Frame decoded;
  EXPECT_FALSE(decodeFrame(kindOf(zero_count), payload.data(), payload.size(), &decoded))
      << "DEC_REFS of nothing";
}

TEST(FrameTest, HandshakeAndLookupRoundTrip) {
  HelloFrame hello;
  for (size_t i = 0; i < hello.token.size(); ++i) hello.token[i] = static_cast<uint8_t>(i * 7);
  hello.onewayRoom = 123456;
  std::vector<uint8_t> frame = encodeHello(hello);
  ASSERT_EQ(frame.size(), kFrameHeaderSize + 24);
  Frame decoded;
  std::vector<uint8_t> payload = payloadOf(frame);
  ASSERT_TRUE(decodeFrame(kindOf(frame), payload.data(), payload.size(), &decoded));
  EXPECT_EQ(std::get<HelloFrame>(decoded).version, kHandshakeVersion);
  EXPECT_EQ(std::get<HelloFrame>(decoded).token, hello.token);
  EXPECT_EQ(std::get<HelloFrame>(decoded).onewayRoom, 123456u);

  for (bool accepted : {false, true}) {
    frame = encodeWelcome(accepted);
    payload = payloadOf(frame);
    ASSERT_TRUE(decodeFrame(kindOf(frame), payload.data(), payload.size(), &decoded));
    EXPECT_EQ(std::get<WelcomeFrame>(decoded).accepted, accepted);
  }

  for (const std::string& name :
       {std::string(), std::string("a.b.IFoo/default"), std::string(kMaxInstanceNameLength, 'n')}) {
    ASSERT_TRUE(encodeLookup(11, name, &frame));
    payload = payloadOf(frame);
    ASSERT_TRUE(decodeFrame(kindOf(frame), payload.data(), payload.size(), &decoded));
    EXPECT_EQ(std::get<LookupFrame>(decoded).transactionId, 11u);
    EXPECT_EQ(std::get<LookupFrame>(decoded).name, name);
  }
  EXPECT_FALSE(encodeLookup(1, std::string(kMaxInstanceNameLength + 1, 'n'), &frame));
}

TEST(FrameTest, CreditsRoundTripAndCreditOfNothingIsRefused) {
  const std::vector<uint8_t> frame = encodeCredit(65536);
  ASSERT_EQ(frame.size(), kFrameHeaderSize + 4);
  std::vector<uint8_t> payload = payloadOf(frame);
  Frame decoded;
  ASSERT_TRUE(decodeFrame(kindOf(frame), payload.data(), payload.size(), &decoded));
  EXPECT_EQ(std::get<CreditFrame>(decoded).bytes, 65536u);
  putU32(&payload, 0, 0);
  EXPECT_FALSE(decodeFrame(kindOf(frame), payload.data(), payload.size(), &decoded));
}

// What a oneway call takes of the room is the frame it goes out as, counted alike by both ends.
TEST(FrameTest, TransactionFrameSizeIsTheEncodedSize) {
  const std::vector<WireObject> objects = {{0, ObjectOwner::kSenderNode, 1, "a.b.IFoo"},
                                           {28, ObjectOwner::kReceiverNode, 2, ""}};
  for (size_t data_size : {size_t{0}, size_t{56}, size_t{100000}}) {
    const std::vector<uint8_t> data(data_size);
    const std::vector<WireObject> none;
    const std::vector<WireObject>& table = data_size >= 56 ? objects : none;
    std::vector<uint8_t> frame;
    ASSERT_TRUE(encodeTransaction(TransactionFrame{}, ParcelView{data.data(), data.size(), &table},
                                  &frame));
    EXPECT_EQ(transactionFrameSize(data_size, table), frame.size()) << data_size;
  }
}

TEST(FrameTest, MalformedHandshakeAndLookupPayloadsAreRefused) {
  std::vector<uint8_t> lookup;
  ASSERT_TRUE(encodeLookup(1, "abc", &lookup));
  const std::vector<uint8_t> lookup_payload = payloadOf(lookup);
  auto withLength = [&](uint32_t length) {
    std::vector<uint8_t> p = lookup_payload;
    putU32(&p, 8, length);
    return p;
  };
  std::vector<uint8_t> over = lookup_payload;
  over.push_back('d');
  std::vector<uint8_t> huge_name(12 + kMaxInstanceNameLength + 1, 'n');
  std::memset(huge_name.data(), 0, 12);
  putU32(&huge_name, 8, static_cast<uint32_t>(kMaxInstanceNameLength + 1));
  struct Case {
    const char* name;
    FrameKind kind;
    std::vector<uint8_t> payload;
  } const cases[] = {
      {"HELLO one byte short", FrameKind::kHello, std::vector<uint8_t>(19, 0)},
      {"HELLO one byte over", FrameKind::kHello, std::vector<uint8_t>(21, 0)},
      {"WELCOME empty", FrameKind::kWelcome, {}},
      {"WELCOME neither 0 nor 1", FrameKind::kWelcome, {2, 0, 0, 0}},
      {"WELCOME one byte over", FrameKind::kWelcome, {1, 0, 0, 0, 0}},
      {"LOOKUP name beyond payload", FrameKind::kLookup, withLength(4)},
      {"LOOKUP name short of payload", FrameKind::kLookup, over},
      {"LOOKUP name beyond limit", FrameKind::kLookup, huge_name},
      {"LOOKUP without length", FrameKind::kLookup, std::vector<uint8_t>(8, 0)},
  };
  for (const Case& c : cases) {
    Frame decoded;
    EXPECT_FALSE(
        decodeFrame(static_cast<uint32_t>(c.kind), c.payload.data(), c.payload.size(), &decoded))
        << c.name;
  }
}

TEST(FrameTest, SenderRefusesWhatAReceiverWouldRefuse) {
  const std::vector<uint8_t> at_limit(kMaxParcelData, 0);
  const std::vector<uint8_t> over_limit(kMaxParcelData + 1, 0);
  std::vector<uint8_t> frame;
  EXPECT_TRUE(encodeTransaction({}, ParcelView{at_limit.data(), at_limit.size(), nullptr}, &frame));
  EXPECT_TRUE(encodeReply(1, 0, ParcelView{at_limit.data(), at_limit.size(), nullptr}, &frame));
  EXPECT_FALSE(
      encodeTransaction({}, ParcelView{over_limit.data(), over_limit.size(), nullptr}, &frame));
  EXPECT_FALSE(
      encodeReply(1, 0, ParcelView{over_limit.data(), over_limit.size(), nullptr}, &frame));
  const std::vector<WireObject> long_descriptor = {
      {0, ObjectOwner::kSenderNode, 1, std::string(kMaxDescriptorLength + 1, 'x')}};
  EXPECT_FALSE(transactionFits(kBinderSlotSize, long_descriptor));
  // An object table beyond the allowance does not fit either.
  std::vector<WireObject> many(kMaxParcelData / kBinderSlotSize,
                               WireObject{0, ObjectOwner::kSenderNode, 1, std::string(64, 'd')});
  EXPECT_FALSE(transactionFits(kMaxParcelData, many));
}

class FrameReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
    reader_fd_.reset(fds[0]);
    writer_fd_.reset(fds[1]);
  }
  void write(const uint8_t* data, size_t size) {
    ASSERT_EQ(::send(writer_fd_.get(), data, size, MSG_NOSIGNAL), static_cast<ssize_t>(size));
  }
  UniqueFd reader_fd_;
  UniqueFd writer_fd_;
  FrameReader reader_;
};

TEST_F(FrameReaderTest, ReassemblesAFrameSentByteByByte) {
  const std::vector<uint8_t> frame = sampleTransaction();
  Frame decoded;
  for (size_t i = 0; i + 1 < frame.size(); ++i) {
    write(&frame[i], 1);
    ASSERT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kWouldBlock);
  }
  write(&frame.back(), 1);
  ASSERT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kFrame);
  EXPECT_EQ(std::get<TransactionFrame>(decoded).code, 42u);
}

TEST_F(FrameReaderTest, ReadsFramesBackToBack) {
  std::vector<uint8_t> two = encodeDecRefs(1, 1);
  const std::vector<uint8_t> second = encodeDecRefs(2, 2);
  two.insert(two.end(), second.begin(), second.end());
  write(two.data(), two.size());
  Frame decoded;
  ASSERT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kFrame);
  EXPECT_EQ(std::get<DecRefsFrame>(decoded).nodeId, 1u);
  ASSERT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kFrame);
  EXPECT_EQ(std::get<DecRefsFrame>(decoded).nodeId, 2u);
  EXPECT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kWouldBlock);
}

TEST_F(FrameReaderTest, RefusesAnOversizedLengthFromTheHeaderAlone) {
  const uint32_t header[2] = {static_cast<uint32_t>(kMaxFramePayload + 1), 1};
  write(reinterpret_cast<const uint8_t*>(header), sizeof header);
  Frame decoded;
  EXPECT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kMalformed);
}

TEST_F(FrameReaderTest, EndOfStreamInsideAFrameIsClosed) {
  const std::vector<uint8_t> frame = sampleTransaction();
  write(frame.data(), frame.size() / 2);
  writer_fd_.reset();
  Frame decoded;
  EXPECT_EQ(reader_.readFrame(reader_fd_.get(), &decoded), FrameReader::Result::kClosed);
}

// ---- The reader fed bytes, without a socket ------------------------------------------------

TEST(FrameReaderFedTest, FramesSplitAnywhereDecodeAsWhole) {
  const std::vector<uint8_t> frame = sampleTransaction();
  std::vector<uint8_t> stream = frame;
  const std::vector<uint8_t> dec = encodeDecRefs(3, 4);
  stream.insert(stream.end(), dec.begin(), dec.end());
  for (size_t split = 1; split < stream.size(); ++split) {
    FrameReader reader;
    Frame decoded;
    reader.feed(stream.data(), split);
    size_t frames = 0;
    while (reader.next(&decoded) == FrameReader::Result::kFrame) ++frames;
    reader.feed(stream.data() + split, stream.size() - split);
    while (reader.next(&decoded) == FrameReader::Result::kFrame) ++frames;
    ASSERT_EQ(frames, 2u) << "split at " << split;
    EXPECT_EQ(std::get<DecRefsFrame>(decoded).count, 4u);
  }
}

TEST(FrameReaderFedTest, ALargeParcelIsReceivedIntoItsOwnStorage) {
  std::vector<uint8_t> data(300 * 1024);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  const std::vector<WireObject> objects = {{64, ObjectOwner::kSenderNode, 5, "a.b.IBig"}};
  TransactionFrame header;
  header.transactionId = 9;
  std::vector<uint8_t> frame;
  ASSERT_TRUE(encodeTransaction(header, ParcelView{data.data(), data.size(), &objects}, &frame));
  const std::vector<uint8_t> after = encodeDecRefs(1, 1);
  frame.insert(frame.end(), after.begin(), after.end());

  FrameReader reader;
  Frame decoded;
  size_t at = 0;
  size_t largest_space = 0;
  FrameReader::Result result = FrameReader::Result::kWouldBlock;
  // As a socket would: each receive lands where the reader says, at most 40 KiB at a time.
  while ((result = reader.next(&decoded)) == FrameReader::Result::kWouldBlock) {
    ASSERT_LT(at, frame.size());
    const iovec space = reader.receiveSpace();
    largest_space = std::max(largest_space, space.iov_len);
    const size_t n = std::min({space.iov_len, frame.size() - at, size_t{40 * 1024}});
    std::memcpy(space.iov_base, frame.data() + at, n);
    reader.received(n);
    at += n;
  }
  ASSERT_EQ(result, FrameReader::Result::kFrame);
  const auto& t = std::get<TransactionFrame>(decoded);
  EXPECT_EQ(t.transactionId, 9u);
  EXPECT_TRUE(std::equal(t.data.begin(), t.data.end(), data.begin(), data.end()));
  ASSERT_EQ(t.objects.size(), 1u);
  EXPECT_EQ(t.objects[0].descriptor, "a.b.IBig");
  // The data's own storage was offered whole: the buffer never grew to the frame.
  EXPECT_GE(largest_space, data.size() - 40 * 1024);
  // Bytes that came after the frame are kept for the next one.
  if (reader.next(&decoded) != FrameReader::Result::kFrame) {
    reader.feed(frame.data() + at, frame.size() - at);
    ASSERT_EQ(reader.next(&decoded), FrameReader::Result::kFrame);
  }
  EXPECT_EQ(std::get<DecRefsFrame>(decoded).nodeId, 1u);
}

TEST(FrameReaderFedTest, AMalformedFrameStaysMalformed) {
  const uint32_t header[2] = {4, 99};  // an unknown kind with a 4-byte payload
  FrameReader reader;
  reader.feed(reinterpret_cast<const uint8_t*>(header), sizeof header);
  const uint32_t payload = 0;
  reader.feed(reinterpret_cast<const uint8_t*>(&payload), sizeof payload);
  Frame decoded;
  EXPECT_EQ(reader.next(&decoded), FrameReader::Result::kMalformed);
  const std::vector<uint8_t> good = encodeDecRefs(1, 1);
  reader.feed(good.data(), good.size());
  EXPECT_EQ(reader.next(&decoded), FrameReader::Result::kMalformed);
}

TEST(OutgoingFrameTest, PiecesSpellTheEncodedFrame) {
  std::vector<uint8_t> data(100, 0x3c);
  const std::vector<WireObject> objects = {{4, ObjectOwner::kReceiverNode, 12, ""}};
  TransactionFrame header;
  header.code = 5;
  OutgoingFrame pieces;
  ASSERT_TRUE(buildTransaction(header, ParcelView{data.data(), data.size(), &objects}, &pieces));
  EXPECT_EQ(pieces.pieceCount(), 3u);
  EXPECT_EQ(pieces.pieces()[1].iov_base, data.data()) << "the parcel is sent from where it lies";
  std::vector<uint8_t> whole;
  ASSERT_TRUE(encodeTransaction(header, ParcelView{data.data(), data.size(), &objects}, &whole));
  EXPECT_EQ(pieces.flatten(), whole);
}

}  // namespace
}  // namespace binder_transport
