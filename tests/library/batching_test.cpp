// The three batching interfaces: codes and kinds, options records, markers, results.
#include "all_interfaces.h"
#include "call_table.h"

#include <aidl/android/hardware/gnss/GnssLocation.h>

#include <gtest/gtest.h>

namespace {

using namespace zeld_test;
using ::aidl::android::hardware::gnss::GnssLocation;
using S = ndk::ScopedAStatus;
using GB = zeld::IGnssBatchingInterface;
using FB = zeld::IFlpLocationBatchingInterface;
using FBC = zeld::IFlpLocationBatchingCallback;
using CB = zeld::ICellBatchingInterface;
using CBC = zeld::ICellBatchingCallback;

// Each row gives a method's name, its transaction code, whether it is oneway, and a lambda that
// calls it. Codes count from 1 in the alphabetical order of the method names, so a method inserted
// in the middle would shift those after it and break peers built against the old numbers.
TEST(BatchingTest, MethodTables) {
  // The lambdas take the interface type GB&, so the same row can be run on the proxy, the recorder
  // or the default implementation named in the template arguments.
  expectMethodTable<zeld::BpGnssBatchingInterface, RecordingGnssBatchingInterface,
                    zeld::IGnssBatchingInterfaceDefault>(std::vector<Call<GB>>{
      {"getBatchedLocation", 1, false, [](GB& i) { return i.getBatchedLocation(1); }},
      {"injectLocation", 2, false,
       [](GB& i) -> S {
         // Only gives the call somewhere to write its result; the row never reads it, so it needs
         // no initial value.
         bool r;
         return i.injectLocation(GnssLocation{}, &r);
       }},
      {"sendGnssStatus", 3, true, [](GB& i) { return i.sendGnssStatus(1); }},
      {"startBatching", 4, false,
       [](GB& i) -> S {
         bool r;
         return i.startBatching(1, {}, &r);
       }},
      {"stopBatching", 5, false,
       [](GB& i) -> S {
         bool r;
         return i.stopBatching(1, &r);
       }},
      {"updateBatchingOptions", 6, false,
       [](GB& i) -> S {
         bool r;
         return i.updateBatchingOptions(1, {}, &r);
       }},
  });
  // The empty braces passed to start stand for a default FlpOptions, since these rows are about
  // code and kind and not about argument values.
  expectMethodTable<zeld::BpFlpLocationBatchingInterface, RecordingFlpLocationBatchingInterface,
                    zeld::IFlpLocationBatchingInterfaceDefault>(std::vector<Call<FB>>{
      {"cleanup", 1, false, [](FB& i) { return i.cleanup(); }},
      {"flush", 2, false, [](FB& i) { return i.flush(); }},
      {"getBatchSize", 3, false,
       [](FB& i) -> S {
         // AIDL's char is a 16-bit char16_t in the NDK backend, not a C++ char, so the out pointer
         // must have this type.
         char16_t r;
         return i.getBatchSize(&r);
       }},
      {"init", 4, false,
       [](FB& i) -> S {
         bool r;
         // A null callback is enough to make the call, so the row needs no callback object.
         return i.init(nullptr, &r);
       }},
      {"start", 5, false,
       [](FB& i) -> S {
         bool r;
         return i.start({}, &r);
       }},
      {"stop", 6, false,
       [](FB& i) -> S {
         bool r;
         return i.stop(&r);
       }},
  });
  // The one callback of the package whose only method is two-way.
  expectMethodTable<zeld::BpFlpLocationBatchingCallback, RecordingFlpLocationBatchingCallback,
                    zeld::IFlpLocationBatchingCallbackDefault>(std::vector<Call<FBC>>{
      {"flpLocationBatchCb", 1, false, [](FBC& c) { return c.flpLocationBatchCb({}); }},
  });
  expectMethodTable<zeld::BpCellBatchingInterface, RecordingCellBatchingInterface,
                    zeld::ICellBatchingInterfaceDefault>(std::vector<Call<CB>>{
      {"cellBatchingSwitch", 1, false,
       [](CB& i) -> S {
         bool r;
         return i.cellBatchingSwitch({}, &r);
       }},
      {"flushCellBatching", 2, false,
       [](CB& i) -> S {
         bool r;
         return i.flushCellBatching(&r);
       }},
      {"registerCellBatchingCallback", 3, false,
       [](CB& i) { return i.registerCellBatchingCallback(nullptr); }},
  });
  // Unlike the FLP callback above, this one is oneway: the caller doesn't wait for the receiver
  // and gets no status back from it.
  expectMethodTable<zeld::BpCellBatchingCallback, RecordingCellBatchingCallback,
                    zeld::ICellBatchingCallbackDefault>(std::vector<Call<CBC>>{
      {"onCellBatchingChanged", 1, true, [](CBC& c) { return c.onCellBatchingChanged({}); }},
  });
}

// Argument and result types, written from the interfaces' documented tables.
TEST(BatchingTest, MethodSignatures) {
  // Types are spelled as in AIDL, not C++: boolean rather than bool, and a nested record with its
  // enclosing interface in front. An empty last string means that the method returns nothing,
  // which says nothing about whether it is oneway: getBatchedLocation and sendGnssStatus both have
  // it, yet only the second is oneway.
  expectSignatures(
      "IGnssBatchingInterface",
      {
          {"getBatchedLocation", {"int"}, ""},
          {"injectLocation", {"GnssLocation"}, "boolean"},
          {"sendGnssStatus", {"int"}, ""},
          {"startBatching", {"int", "IGnssBatchingInterface.FlpBatchOpts"}, "boolean"},
          {"stopBatching", {"int"}, "boolean"},
          {"updateBatchingOptions", {"int", "IGnssBatchingInterface.FlpBatchOpts"}, "boolean"},
      });
  // The "char" result of getBatchSize is the char16_t used in the method table.
  expectSignatures("IFlpLocationBatchingInterface",
                   {
                       {"cleanup", {}, ""},
                       {"flush", {}, ""},
                       {"getBatchSize", {}, "char"},
                       {"init", {"IFlpLocationBatchingCallback"}, "boolean"},
                       {"start", {"IFlpLocationBatchingInterface.FlpOptions"}, "boolean"},
                       {"stop", {}, "boolean"},
                   });
  expectSignatures("IFlpLocationBatchingCallback",
                   {{"flpLocationBatchCb", {"GnssLocation[]"}, ""}});
  expectSignatures("ICellBatchingInterface",
                   {
                       {"cellBatchingSwitch", {"CellBatchingRequest"}, "boolean"},
                       {"flushCellBatching", {}, "boolean"},
                       {"registerCellBatchingCallback", {"ICellBatchingCallback"}, ""},
                   });
  // Square brackets mark an array argument, which reaches C++ as a std::vector.
  expectSignatures("ICellBatchingCallback",
                   {{"onCellBatchingChanged", {"CellTrajectoryData[]"}, ""}});
}

// The size word at the head of a record counts itself, so it must equal the number of bytes
// written. FlpBatchOpts takes 4 for the size, 8 for the double, 4 for each of its two byte fields,
// 8 for the 64-bit field and 4 for each of the last two: 36. FlpOptions is 4 + 8 + 4 * 4 = 28, and
// CellBatchingRequest is 4 + 4 * 4 = 20.
TEST(BatchingTest, OptionRecordsHaveTheirWireSizes) {
  GB::FlpBatchOpts batch;
  // The lowest value of a signed byte, which would read back as 128 if the sign were lost.
  batch.value2 = -128;
  // Needs more than 32 bits, so a field cut to one word would come back as 0 and fail the
  // comparison. The negative value given to flp below does the same with a sign.
  batch.value4 = int64_t{1} << 40;
  FB::FlpOptions flp;
  flp.value1 = -(int64_t{1} << 33);
  zeld::CellBatchingRequest cell;
  cell.value4 = 4;
  const auto b = written(batch);
  const auto f = written(flp);
  const auto c = written(cell);
  EXPECT_EQ(b.sizeWord, 36);
  EXPECT_EQ(f.sizeWord, 28);
  EXPECT_EQ(c.sizeWord, 20);
  EXPECT_EQ(b.bytes, 36u);
  EXPECT_EQ(f.bytes, 28u);
  EXPECT_EQ(c.bytes, 20u);
  // Equal sizes alone would not notice two fields of the same width being swapped or dropped on
  // one side, so the records are also read back and compared.
  EXPECT_TRUE(b.readsBackEqual && f.readsBackEqual && c.readsBackEqual);
  EXPECT_STREQ(GB::FlpBatchOpts::descriptor,
               "vendor.tavlo.hardware.zeld.IGnssBatchingInterface.FlpBatchOpts");
  EXPECT_STREQ(FB::FlpOptions::descriptor,
               "vendor.tavlo.hardware.zeld.IFlpLocationBatchingInterface.FlpOptions");
}

// Envelopes shorter and longer than this version's fields, read into default records.
TEST(BatchingTest, ShortAndLongEnvelopes) {
  // One read of hand-made bytes: the outcome is computed while the table is built, and status,
  // text and end are what it must match. The end position is the offset at which reading stopped.
  struct Case {
    const char* name;
    ReadOutcome outcome;
    binder_status_t status;
    std::string text;
    int32_t end;
  };
  // Follows the record in most rows as foreign data. A reader that went beyond the stated size
  // would pick up -1 in a field that is expected to stay 0, or end at a later position.
  const Bytes tail = words({-1, -1, -1});
  // Doubles and 64-bit fields are sent low word first, so {0, 0x3ff00000} is 1.0, {0, 1} is
  // 4294967296 and {5, 1} is 4294967301. In the 44-byte record value5 is a float, where 0x3f800000
  // means 1, and the extra words 7 and 8 are skipped to land on 44. A size of 3 is refused because
  // it can't even cover the 4-byte size word. For the byte slots, 0x180 keeps 0x80, which is -128,
  // and 0x17F keeps 0x7F, which is 127.
  const Case cases[] = {
      {"FlpBatchOpts of 12", readInto<GB::FlpBatchOpts>(concat({words({12, 0, 0x3ff00000}), tail})),
       STATUS_OK, "FlpBatchOpts{value1: 1, value2: 0, value3: 0, value4: 0, value5: 0, value6: 0}",
       12},
      {"FlpBatchOpts of 44",
       readInto<GB::FlpBatchOpts>(
           concat({words({44, 0, 0, -1, 2, 0, 1, 0x3f800000, 6, 7, 8}), tail})),
       STATUS_OK,
       "FlpBatchOpts{value1: 0, value2: -1, value3: 2, value4: 4294967296, value5: 1, value6: 6}",
       44},
      {"FlpBatchOpts of 3", readInto<GB::FlpBatchOpts>(words({3, 0, 0})), STATUS_BAD_VALUE, "", 0},
      // A byte field keeps the low 8 bits of its slot, as a signed value.
      {"FlpBatchOpts, byte slots beyond 8 bits",
       readInto<GB::FlpBatchOpts>(words({36, 0, 0, 0x180, 0x17F, 0, 0, 0, 0})), STATUS_OK,
       "FlpBatchOpts{value1: 0, value2: -128, value3: 127, value4: 0, value5: 0, value6: 0}", 36},
      {"FlpOptions of 12", readInto<FB::FlpOptions>(concat({words({12, 5, 1}), tail})), STATUS_OK,
       "FlpOptions{value1: 4294967301, value2: 0, value3: 0, value4: 0, value5: 0}", 12},
      {"CellBatchingRequest of 12",
       readInto<zeld::CellBatchingRequest>(concat({words({12, 1, 2}), tail})), STATUS_OK,
       "CellBatchingRequest{value1: 1, value2: 2, value3: 0, value4: 0}", 12},
      {"CellBatchingRequest of 28",
       readInto<zeld::CellBatchingRequest>(concat({words({28, 1, 2, 3, 4, 5, 6}), tail})),
       STATUS_OK, "CellBatchingRequest{value1: 1, value2: 2, value3: 3, value4: 4}", 28},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.outcome.status, c.status);
    // After a refused read, the text and end position are not compared, so the "" and 0 in such a
    // row carry no expectation.
    if (c.status != STATUS_OK) continue;
    EXPECT_EQ(c.outcome.text, c.text);
    EXPECT_EQ(c.outcome.endPosition, c.end);
  }
}

// A record argument is preceded by a marker word, 1 for present and 0 for null, and an array by
// its length, with -1 for null. These arguments are not nullable, so the stub has to stop at the
// bad word with an error status and leave the implementation uncalled.
TEST(BatchingTest, ZeroMarkersAndNullArraysFailBeforeTheImplementation) {
  auto gnss = ndk::SharedRefBase::make<RecordingGnssBatchingInterface>();
  auto flp = ndk::SharedRefBase::make<RecordingFlpLocationBatchingInterface>();
  auto flpCallback = ndk::SharedRefBase::make<RecordingFlpLocationBatchingCallback>();
  auto cell = ndk::SharedRefBase::make<RecordingCellBatchingInterface>();
  auto cellCallback = ndk::SharedRefBase::make<RecordingCellBatchingCallback>();
  // The log and the binder belong to the same recorder. The raw log pointer stays valid because
  // the shared pointers above outlive the table.
  struct Case {
    const char* name;
    CallLog* log;
    ndk::SpAIBinder binder;
    uint32_t code;
    Bytes arguments;
    binder_status_t status;
  };
  // In {1, 0} for startBatching, 1 is the integer argument and 0 the marker; for
  // flpLocationBatchCb the same words mean one element, which is null. The trajectory row holds
  // two elements: the first is present with size 32, made of the size word and seven zero words,
  // and the last 0 is the second one's marker. It shows that a good first element doesn't get the
  // call through.
  const Case cases[] = {
      {"startBatching", gnss.get(), gnss->asBinder(), GB::TRANSACTION_startBatching, words({1, 0}),
       STATUS_UNEXPECTED_NULL},
      {"updateBatchingOptions, size 3", gnss.get(), gnss->asBinder(),
       GB::TRANSACTION_updateBatchingOptions, words({1, 1, 3}), STATUS_BAD_VALUE},
      {"injectLocation", gnss.get(), gnss->asBinder(), GB::TRANSACTION_injectLocation, words({0}),
       STATUS_UNEXPECTED_NULL},
      {"start", flp.get(), flp->asBinder(), FB::TRANSACTION_start, words({0}),
       STATUS_UNEXPECTED_NULL},
      {"flpLocationBatchCb, element", flpCallback.get(), flpCallback->asBinder(),
       FBC::TRANSACTION_flpLocationBatchCb, words({1, 0}), STATUS_UNEXPECTED_NULL},
      {"flpLocationBatchCb, null array", flpCallback.get(), flpCallback->asBinder(),
       FBC::TRANSACTION_flpLocationBatchCb, words({-1}), STATUS_UNEXPECTED_NULL},
      {"cellBatchingSwitch", cell.get(), cell->asBinder(), CB::TRANSACTION_cellBatchingSwitch,
       words({0}), STATUS_UNEXPECTED_NULL},
      {"onCellBatchingChanged, element", cellCallback.get(), cellCallback->asBinder(),
       CBC::TRANSACTION_onCellBatchingChanged, words({2, 1, 32, 0, 0, 0, 0, 0, 0, 0, 0}),
       STATUS_UNEXPECTED_NULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(deliver(c.binder, c.code, c.arguments), c.status);
    // Logs are shared between rows of the same recorder, so one call that slips through also fails
    // the later rows that use it.
    EXPECT_TRUE(c.log->calls().empty());
  }
}

// Checks both ends of a call: the words the proxy puts in the parcel and the text the recorder
// makes of the arguments it received. Looking at one end only would miss a proxy and a stub that
// share the same mistake in field order.
TEST(BatchingTest, ArgumentsTravelAsWritten) {
  auto gnss = ndk::SharedRefBase::make<RecordingGnssBatchingInterface>();
  auto flp = ndk::SharedRefBase::make<RecordingFlpLocationBatchingInterface>();
  auto flpCallback = ndk::SharedRefBase::make<RecordingFlpLocationBatchingCallback>();
  auto cell = ndk::SharedRefBase::make<RecordingCellBatchingInterface>();
  auto cellCallback = ndk::SharedRefBase::make<RecordingCellBatchingCallback>();
  // The proxies are constructed directly on the local binder. The generated fromBinder can hand
  // back the local object itself for a binder of the same process, and then nothing would be
  // written to a parcel.
  auto gnssProxy = ndk::SharedRefBase::make<zeld::BpGnssBatchingInterface>(gnss->asBinder());
  auto flpProxy = ndk::SharedRefBase::make<zeld::BpFlpLocationBatchingInterface>(flp->asBinder());
  auto flpCallbackProxy =
      ndk::SharedRefBase::make<zeld::BpFlpLocationBatchingCallback>(flpCallback->asBinder());
  auto cellProxy = ndk::SharedRefBase::make<zeld::BpCellBatchingInterface>(cell->asBinder());
  auto cellCallbackProxy =
      ndk::SharedRefBase::make<zeld::BpCellBatchingCallback>(cellCallback->asBinder());

  // value2 and value5 keep their defaults, so the expected words also show that unset fields are
  // sent as zeros and not left out.
  GB::FlpBatchOpts options;
  options.value1 = 0.5;
  options.value3 = -2;
  options.value4 = (int64_t{1} << 40) + 1;
  options.value6 = 6;
  zeld::CellBatchingRequest request;
  request.value1 = 1;
  request.value4 = -4;
  struct Case {
    const char* name;
    ndk::SpAIBinder binder;
    std::function<S()> send;
    Bytes arguments;
    CallLog* log;
    std::string call;
  };
  // Receives the results of all rows and is never read; it is declared before the table because
  // the lambdas capture it by reference.
  bool ignored;
  // The startBatching words are the integer 3, marker 1, size 36, then 0.5 as {0, 0x3fe00000},
  // value2 as 0, value3 as -2, and value4 as {1, 0x100}: 0x100 * 2^32 + 1 = 1099511627777. The
  // last two words are value5 and value6. An empty array is a lone length word of 0, whereas a
  // method without arguments adds no bytes at all; the interface token is not part of the compared
  // bytes.
  const Case cases[] = {
      {"int, marker, options", gnss->asBinder(),
       [&] { return gnssProxy->startBatching(3, options, &ignored); },
       words({3, 1, 36, 0, 0x3fe00000, 0, -2, 1, 0x100, 0, 6}), gnss.get(),
       "startBatching(3, FlpBatchOpts{value1: 0.5, value2: 0, value3: -2, value4: 1099511627777, "
       "value5: 0, value6: 6})"},
      {"cleanup sends the token alone", flp->asBinder(), [&] { return flpProxy->cleanup(); },
       Bytes{}, flp.get(), "cleanup()"},
      {"flush sends the token alone", flp->asBinder(), [&] { return flpProxy->flush(); }, Bytes{},
       flp.get(), "flush()"},
      {"flushCellBatching sends the token alone", cell->asBinder(),
       [&] { return cellProxy->flushCellBatching(&ignored); }, Bytes{}, cell.get(),
       "flushCellBatching()"},
      {"marker, request", cell->asBinder(),
       [&] { return cellProxy->cellBatchingSwitch(request, &ignored); },
       words({1, 20, 1, 0, 0, -4}), cell.get(),
       "cellBatchingSwitch(CellBatchingRequest{value1: 1, value2: 0, value3: 0, value4: -4})"},
      {"empty locations", flpCallback->asBinder(),
       [&] { return flpCallbackProxy->flpLocationBatchCb({}); }, words({0}), flpCallback.get(),
       "flpLocationBatchCb([])"},
      {"empty trajectories", cellCallback->asBinder(),
       [&] { return cellCallbackProxy->onCellBatchingChanged({}); }, words({0}), cellCallback.get(),
       "onCellBatchingChanged([])"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The send happens inside argumentsOf, so the log is only worth reading after this line. The
    // inner expectation makes a failed transaction show up as such and not just as differing
    // bytes.
    EXPECT_EQ(argumentsOf(c.binder, [&] { EXPECT_TRUE(c.send().isOk()); }), c.arguments);
    EXPECT_EQ(c.log->last(), c.call);
  }

  // This injectLocation takes the location alone, marker first: no integer ahead of it, unlike
  // the root's.
  GnssLocation fix;
  // A value other than the default, so that the text compared at the end can tell this location
  // from an empty one.
  fix.latitudeDegrees = 10.5;
  const Bytes inject = argumentsOf(
      gnss->asBinder(), [&] { EXPECT_TRUE(gnssProxy->injectLocation(fix, &ignored).isOk()); });
  // Stops the test here if the two words read next, at offsets 0 and 4, are not both present.
  ASSERT_GE(inject.size(), 8u);
  EXPECT_EQ(wordAt(inject, 0), 1);
  // The record's size word sits behind the 4-byte marker and counts itself, so it must cover the
  // remaining bytes exactly. This proves that nothing follows the location, without fixing the
  // size of a record that belongs to another package.
  EXPECT_EQ(static_cast<size_t>(wordAt(inject, 4)), inject.size() - 4);
  EXPECT_EQ(gnss->last(), "injectLocation(" + fix.toString() + ")");
}

// Each row pairs an action that picks the recorder's answer with a call through the proxy that
// fetches it. The names given to setResult must match the method names exactly, since they are the
// only link between an answer and its method.
TEST(BatchingTest, ResultsDefaultChosenOrUntouched) {
  auto gnss = ndk::SharedRefBase::make<RecordingGnssBatchingInterface>();
  auto flp = ndk::SharedRefBase::make<RecordingFlpLocationBatchingInterface>();
  auto cell = ndk::SharedRefBase::make<RecordingCellBatchingInterface>();
  auto gnssProxy = ndk::SharedRefBase::make<zeld::BpGnssBatchingInterface>(gnss->asBinder());
  auto flpProxy = ndk::SharedRefBase::make<zeld::BpFlpLocationBatchingInterface>(flp->asBinder());
  auto cellProxy = ndk::SharedRefBase::make<zeld::BpCellBatchingInterface>(cell->asBinder());
  // Returns an action instead of setting the result at once, so building the table leaves the
  // recorders at their defaults. The inner lambda copies log and name, because it outlives this
  // call and references to the parameters would dangle.
  auto setTrue = [](CallLog* log, const char* name) {
    return [log, name] { log->setResult<bool>(name, true); };
  };
  // The resultOf lambdas capture the proxies by reference, which is fine as long as the rows are
  // used up within this call.
  expectResults({
      // A 16-bit code unit: 0xFFFF arrives as 65535, not sign-extended.
      {"getBatchSize", flp.get(), [&] { flp->setResult<char16_t>("getBatchSize", 0xFFFF); },
       resultOf<char16_t>([&](char16_t* r) { return flpProxy->getBatchSize(r); }), 65535},
      {"init", flp.get(), setTrue(flp.get(), "init"),
       resultOf<bool>([&](bool* r) { return flpProxy->init(nullptr, r); }), 7},
      {"start", flp.get(), setTrue(flp.get(), "start"),
       resultOf<bool>([&](bool* r) { return flpProxy->start({}, r); }), 7},
      {"stop", flp.get(), setTrue(flp.get(), "stop"),
       resultOf<bool>([&](bool* r) { return flpProxy->stop(r); }), 7},
      {"injectLocation", gnss.get(), setTrue(gnss.get(), "injectLocation"),
       resultOf<bool>([&](bool* r) { return gnssProxy->injectLocation({}, r); }), 7},
      {"startBatching", gnss.get(), setTrue(gnss.get(), "startBatching"),
       resultOf<bool>([&](bool* r) { return gnssProxy->startBatching(1, {}, r); }), 7},
      {"stopBatching", gnss.get(), setTrue(gnss.get(), "stopBatching"),
       resultOf<bool>([&](bool* r) { return gnssProxy->stopBatching(1, r); }), 7},
      {"updateBatchingOptions", gnss.get(), setTrue(gnss.get(), "updateBatchingOptions"),
       resultOf<bool>([&](bool* r) { return gnssProxy->updateBatchingOptions(1, {}, r); }), 7},
      {"cellBatchingSwitch", cell.get(), setTrue(cell.get(), "cellBatchingSwitch"),
       resultOf<bool>([&](bool* r) { return cellProxy->cellBatchingSwitch({}, r); }), 7},
      {"flushCellBatching", cell.get(), setTrue(cell.get(), "flushCellBatching"),
       resultOf<bool>([&](bool* r) { return cellProxy->flushCellBatching(r); }), 7},
  });
}

// Replies as peers may send them: a getBatchSize word of 0xFFFFFFFF keeps its low 16 bits, and a
// getBatchedLocation reply with bytes after its status header is accepted.
TEST(BatchingTest, RepliesFromScriptedPeers) {
  // The peer answers with bytes of the test's choosing, which a generated stub would not produce:
  // its replies are written from a typed result, so a char16_t could never fill the upper half of
  // the word.
  ScriptedPeer flpPeer(FB::descriptor, [](transaction_code_t, const AParcel*, AParcel* out) {
    return replyOk(out, [](AParcel* p) { return AParcel_writeInt32(p, -1); });
  });
  auto flpProxy = ndk::SharedRefBase::make<zeld::BpFlpLocationBatchingInterface>(flpPeer.binder());
  // Starts at 0 so that 65535 can only have come from the reply.
  char16_t size = 0;
  EXPECT_TRUE(flpProxy->getBatchSize(&size).isOk());
  // Widened to an unsigned integer so that a failure prints a number rather than a character.
  EXPECT_EQ(static_cast<uint32_t>(size), 65535u);

  ScriptedPeer gnssPeer(GB::descriptor, [](transaction_code_t, const AParcel*, AParcel* out) {
    return replyOk(out, [](AParcel* p) { return AParcel_writeInt32(p, 0x5a5a); });
  });
  auto gnssProxy = ndk::SharedRefBase::make<zeld::BpGnssBatchingInterface>(gnssPeer.binder());
  EXPECT_TRUE(gnssProxy->getBatchedLocation(4).isOk());
}

// The recorder fails both calls with the same error, so the only difference between the two lines
// below is the kind of method. sendGnssStatus is oneway and reports only that the call was
// delivered, while the two-way getBatchedLocation brings the 9 back.
TEST(BatchingTest, OnewayStatusStaysInTheDaemon) {
  auto gnss = ndk::SharedRefBase::make<RecordingGnssBatchingInterface>();
  auto proxy = ndk::SharedRefBase::make<zeld::BpGnssBatchingInterface>(gnss->asBinder());
  gnss->answerWith([] { return ndk::ScopedAStatus::fromServiceSpecificError(9); });
  EXPECT_TRUE(proxy->sendGnssStatus(2).isOk());
  EXPECT_EQ(proxy->getBatchedLocation(2).getServiceSpecificError(), 9);
  // Shows that the oneway call did reach the implementation, and ahead of the other; without this,
  // the OK above could also come from a call that was never delivered.
  EXPECT_EQ(gnss->calls(),
            (std::vector<std::string>{"sendGnssStatus(2)", "getBatchedLocation(2)"}));
}

}  // namespace
