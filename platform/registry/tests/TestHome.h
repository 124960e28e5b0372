#pragma once
// A scratch ZOLM_HOME for one test: a fresh folder, the store reset to read it, and the
// folder removed afterwards. The LV2 search path points at its folder "lv2" (none at
// first), so no test finds the machine's LV2 plug-ins unless it asks for them.

#include <string>

#include "platform/sys/tests/TestFolder.h"

namespace registry::testing {

/// Points ZOLM_HOME at a new temporary folder and resets the store while it lives; the home
/// before it comes back afterwards.
class TestHome {
 public:
  TestHome();
  ~TestHome();
  TestHome(const TestHome&) = delete;
  TestHome& operator=(const TestHome&) = delete;

  /// The folder.
  const std::string& Folder() const { return m_folder.Path(); }

  /// The LV2 search path of the test: the folder "lv2" inside the home.
  std::string Lv2Folder() const { return PathOf("lv2"); }

  /// The path of `name` inside the folder.
  std::string PathOf(const std::string& name) const { return Folder() + "/" + name; }

  /// The bytes of the file `name` in the folder ("" when missing).
  std::string Read(const std::string& name) const;

  /// Replaces the file `name` in the folder with `bytes`.
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  sys::test::TestFolder m_folder;
  sys::test::ScopedEnv m_home;
  sys::test::ScopedEnv m_lv2Path;
};

/// The bytes of the file at `path` ("" when missing).
std::string ReadFileBytes(const std::string& path);

/// The offset of the first byte where `a` and `b` differ, for failure messages.
std::size_t FirstDifference(const std::string& a, const std::string& b);

}  // namespace registry::testing
