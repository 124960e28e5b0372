#pragma once
// A catalogue store over scratch folders: the data home, the temporary folder and the settings
// home point into a fresh folder, and "security.SecurityOb" is served in-process by a package
// store whose writes can be made to fail and whose file reads are counted.

#include "content/catalog/CatalogParser.h"
#include "content/schema/IXmlNode.h"
#include "platform/registry/tests/TestHome.h"
#include "platform/sys/tests/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace catalog::testing {

/// While set, every WriteDataFile, WritePendingDataFile and WritePendingDataFileMade of the served
/// package stores fails with STG_E_WRITEFAULT.
extern std::atomic<bool> g_failDataFileWrites;
/// The ReadDataFile calls of the served package stores since the fixture began.
extern std::atomic<int> g_dataFileReads;

/// A new BSTR that frees itself.
class Bstr {
public:
  explicit Bstr(const std::string& text);
  Bstr() = default;
  ~Bstr();
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return m_text; }
  BSTR* Put();
  std::string Utf8() const;

private:
  BSTR m_text = nullptr;
};

class CatalogFixture : public ::testing::Test {
public:
  CatalogFixture();
  ~CatalogFixture() override;

  /// A new instance of the store object.
  com::ComPtr<IListreader> Open() const;
  /// The package configuration folder, with its trailing '/'.
  std::string Folder() const { return m_data.Path() + "/zolm/PackageConfig/"; }
  /// The path of a store file by its name in the folder.
  std::string FileOf(const std::string& name) const { return Folder() + name; }
  bool Exists(const std::string& name) const;
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;

  sys::test::TestFolder m_data;
  sys::test::ScopedEnv m_dataHome{"XDG_DATA_HOME", m_data.Path()};
  sys::test::ScopedEnv m_tmpdir{"TMPDIR", m_data.Path()};
  registry::testing::TestHome m_home;

private:
  DWORD m_cookie = 0;
};

/// A node object over the root element of `xml` (namespace prefix Nerb declared for you when
/// `declareNerb`).
com::ComPtr<IUnknown> MakeNode(const std::string& xml);

/// Package, summary and catalogue-level elements as text.
std::string PackageXml(const std::string& guid, const std::string& code,
                       const std::string& time = "2024-01-01T00:00:00", const std::string& title = "");
std::string SummaryXml(const std::string& guid, const std::string& text = "summary");
/// A GUID text whose number is `n`.
std::string GuidOf(int n);

/// The element behind a node handed out by the store, and its serialised form.
xmlNodePtr ElementOf(IUnknown* node);
std::string AttributeOf(IUnknown* node, const char* name);

/// A catalogue document with the given children inside its root.
std::string CatalogXml(const std::string& children);

} // namespace catalog::testing
