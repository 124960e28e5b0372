// Gives each test process a runtime folder of its own, so the arranger's one-per-user instance
// name taken by a test never meets the name of a test running beside it in another process.
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

namespace {

class PrivateRuntime : public ::testing::Environment {
 public:
  void SetUp() override {
    m_folder = std::make_unique<sys::test::TestFolder>();
    m_env = std::make_unique<sys::test::ScopedEnv>("XDG_RUNTIME_DIR", m_folder->Path());
  }
  void TearDown() override {
    m_env.reset();
    m_folder.reset();
  }

 private:
  std::unique_ptr<sys::test::TestFolder> m_folder;
  std::unique_ptr<sys::test::ScopedEnv> m_env;
};

const ::testing::Environment* const kPrivateRuntime = ::testing::AddGlobalTestEnvironment(new PrivateRuntime);

} // namespace
