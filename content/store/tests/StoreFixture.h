#pragma once
// A package store object over scratch folders: the user's temporary folder and the settings
// home point into a fresh folder while the fixture lives.

#include "content/store/CSecurityOb.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace store::testing {

class StoreFixture : public ::testing::Test {
 protected:
  StoreFixture();

  /// A path in the scratch folder.
  std::string PathOf(const std::string& name) const { return m_folder.Path() + "/" + name; }
  /// The private temporary folder the store uses.
  std::string TempFolder() const;
  /// The names in the temporary folder.
  std::vector<std::string> TempEntries() const;

  sys::test::TestFolder m_folder;
  sys::test::ScopedEnv m_tmpdir{"TMPDIR", m_folder.Path()};
  registry::testing::TestHome m_home;
  com::ComPtr<CSecurityOb> m_store = com::MakeObject<CSecurityOb>();
};

/// The bytes of a stream read from its current position to the end (until a read brings none).
std::string ReadToEnd(IStream* stream);

/// The wide form of a UTF-8 path.
std::wstring Wide(const std::string& text);

} // namespace store::testing
