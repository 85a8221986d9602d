// IZeldGnssInterface and IGnssEEData: identity only so far; the methods follow as the interface
// gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/IGnssEEData.h>
#include <aidl/vendor/tavlo/hardware/zeld/IZeldGnssInterface.h>

namespace zeldd {
namespace {

class ZeldGnss : public zeld::BnZeldGnssInterface {
 public:
  explicit ZeldGnss(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

class GnssEEData : public zeld::BnGnssEEData {
 public:
  explicit GnssEEData(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::IZeldGnssInterface> makeZeldGnss(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<ZeldGnss>(std::move(context));
}

std::shared_ptr<zeld::IGnssEEData> makeGnssEEData(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<GnssEEData>(std::move(context));
}

}  // namespace zeldd
