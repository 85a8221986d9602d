// AServiceManager_*: the registry of published services. This file holds the in-process part: a
// service looked up from the process that published it is the published binder itself.

#include "binder_internal.h"

#include <android/binder_manager.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace {

class LocalRegistry {
   public:
    void add(const std::string& instance, binder_host::StrongBinder binder) {
        binder_host::StrongBinder replaced;  // released outside the lock
        {
            std::lock_guard<std::mutex> lock(mutex_);
            binder_host::StrongBinder& slot = services_[instance];
            replaced = std::move(slot);
            slot = std::move(binder);
        }
        added_.notify_all();
    }

    binder_host::StrongBinder find(const std::string& instance) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto at = services_.find(instance);
        return at != services_.end() ? at->second : binder_host::StrongBinder();
    }

    binder_host::StrongBinder waitFor(const std::string& instance) {
        std::unique_lock<std::mutex> lock(mutex_);
        added_.wait(lock, [&] { return services_.count(instance) != 0; });
        return services_[instance];
    }

   private:
    mutable std::mutex mutex_;
    std::condition_variable added_;
    std::map<std::string, binder_host::StrongBinder> services_;
};

// Created on first use; never destroyed, so that services stay reachable from static destructors.
LocalRegistry& registry() {
    static LocalRegistry* registry = new LocalRegistry;
    return *registry;
}

}  // namespace

binder_exception_t AServiceManager_addService(AIBinder* binder, const char* instance) {
    if (binder == nullptr || instance == nullptr) return EX_ILLEGAL_ARGUMENT;
    registry().add(instance, binder_host::StrongBinder::retain(binder));
    return EX_NONE;
}

AIBinder* AServiceManager_checkService(const char* instance) {
    if (instance == nullptr) return nullptr;
    return registry().find(instance).release();
}

AIBinder* AServiceManager_getService(const char* instance) {
    return AServiceManager_checkService(instance);
}

AIBinder* AServiceManager_waitForService(const char* instance) {
    if (instance == nullptr) return nullptr;
    return registry().waitFor(instance).release();
}

bool AServiceManager_isDeclared(const char* instance) {
    if (instance == nullptr) return false;
    return static_cast<bool>(registry().find(instance));
}
