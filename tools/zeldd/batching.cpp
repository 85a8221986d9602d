// IGnssBatchingInterface and IFlpLocationBatchingInterface and ICellBatchingInterface: identity
// only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IFlpLocationBatchingInterface.h>
#include <aidl/vendor/tavlo/hardware/zeld/IGnssBatchingInterface.h>

namespace zeldd {
namespace {

class GnssBatching : public zeld::BnGnssBatchingInterface {
 public:
  explicit GnssBatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

class FlpBatching : public zeld::BnFlpLocationBatchingInterface {
 public:
  explicit FlpBatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

class CellBatching : public zeld::BnCellBatchingInterface {
 public:
  explicit CellBatching(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IGnssBatchingInterface> makeGnssBatching(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<GnssBatching>(std::move(context));
}

std::shared_ptr<zeld::IFlpLocationBatchingInterface> makeFlpBatching(
    std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<FlpBatching>(std::move(context));
}

std::shared_ptr<zeld::ICellBatchingInterface> makeCellBatching(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<CellBatching>(std::move(context));
}

}  // namespace zeldd
