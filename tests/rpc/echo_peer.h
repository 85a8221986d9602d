// The test interface of the captured transcripts, "rpcpeer.IEchoPeer": 1 ECHO(int32 x, string s)
// -> x+1, "echo: "+s; 2 ADD(a, b) -> a+b; 3 RECORD(int32) oneway; 4 RECORDED() -> int32 count,
// then the values recorded, in order; 5 NEW_CHILD(string) -> binder "rpcpeer.IChild" (code 1
// answers the name); 7 CALL_BACK(binder "rpcpeer.ICallback", int32 x) -> what the callback's code
// 1 answers for x; 8 READ_FD(ParcelFileDescriptor) -> the string read from it.
#pragma once

#include <android/binder_ibinder.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rpc_test {

enum EchoCode : transaction_code_t {
  kEcho = 1,
  kAdd = 2,
  kRecord = 3,
  kRecorded = 4,
  kNewChild = 5,
  kCallBack = 7,
  kReadFd = 8,
};

const AIBinder_Class* echoPeerClass();
const AIBinder_Class* childClass();
const AIBinder_Class* callbackClass();

// A new echo peer (one strong reference for the caller).
AIBinder* newEchoPeer();
// A new callback whose code 1 answers twice its int32.
AIBinder* newDoublingCallback();

// One call with the request written by `write` and the reply read by `read`.
binder_status_t call(AIBinder* binder, transaction_code_t code,
                     const std::function<void(AParcel*)>& write,
                     const std::function<void(const AParcel*)>& read, binder_flags_t flags = 0);

// Exactly `size` bytes, or fewer when the stream ends or nothing comes for 10 s.
std::vector<uint8_t> receiveExactly(int fd, size_t size);

// A new socket connected to the Unix socket at `*static_cast<std::string*>(path)`, or -1: the
// requestFd of ARpcSession_setupPreconnectedClient.
int connectToUnixPath(void* path);

}  // namespace rpc_test
