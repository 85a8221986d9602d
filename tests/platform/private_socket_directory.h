// Publishing also listens in the socket directory. Each test binary that includes this gets a
// directory of its own, set before the first registry call and removed at the end, so two runs at
// once never meet.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace binder_test {

class PrivateSocketDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    char path[] = "/tmp/binder-platform-test-XXXXXX";  // mkdtemp: mode 0700, as required
    ASSERT_NE(mkdtemp(path), nullptr);
    path_ = path;
    ASSERT_EQ(setenv("BINDER_HOST_DIR", path_.c_str(), 1), 0);
  }
  void TearDown() override {
    unsetenv("BINDER_HOST_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

}  // namespace binder_test
