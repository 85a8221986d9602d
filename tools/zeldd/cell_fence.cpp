// ICellFenceInterface: identity only so far; the methods follow as the interface gains them.
#include "zeldd.h"

#include <aidl/vendor/tavlo/hardware/zeld/ICellFenceInterface.h>

namespace zeldd {
namespace {

class CellFence : public zeld::BnCellFenceInterface {
 public:
  explicit CellFence(std::shared_ptr<Context> context) : context_(std::move(context)) {}

 private:
  const std::shared_ptr<Context> context_;
};

}  // namespace

std::shared_ptr<zeld::ICellFenceInterface> makeCellFence(std::shared_ptr<Context> context) {
  return ndk::SharedRefBase::make<CellFence>(std::move(context));
}

}  // namespace zeldd
