// The test interface of the captured transcripts, "rpcpeer.IEchoPeer": 1 ECHO(int32 x, string s)
// -> x+1, "echo: "+s; 2 ADD(a, b) -> a+b; 3 RECORD(int32) oneway; 4 RECORDED() -> int32 count,
// then the values recorded, in order; 5 NEW_CHILD(string) -> binder "rpcpeer.IChild" (code 1
// answers the name); 7 CALL_BACK(binder "rpcpeer.ICallback", int32 x) -> what the callback's code
// 1 answers for x; 8 READ_FD(ParcelFileDescriptor) -> the string read from it.
#pragma once

#include <android/binder_ibinder.h>

#include <string>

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

}  // namespace rpc_test
