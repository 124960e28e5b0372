#pragma once
// The package bookkeeping over scratch folders: the real catalogue store and package store,
// package archives made in the test, and the bookkeeping files written directly.

#include "content/catalog/tests/CatalogFixture.h"
#include "content/navigation/CPackageAccess.h"
#include "content/store/tests/TestPackage.h"

#include <memory>
#include <string>
#include <vector>

namespace navigation::testing {

using catalog::testing::Bstr;
using store::testing::TestMember;

inline constexpr char kNerb[] = " xmlns:Nerb=\"urn:schemas-corvane:nerb\"";

class BookkeepingFixture : public catalog::testing::CatalogFixture {
 protected:
  BookkeepingFixture();

  /// The data folder, with its trailing '/'.
  std::string DataFolder() const { return m_data.Path() + "/zolm/"; }
  std::string PackageListPath() const { return FileOf("PackageList.xml"); }
  /// A new access object over the fixture's stores (after the settings a test wrote).
  std::unique_ptr<CPackageAccess> MakeAccess() const;

  /// A package folder `name` holding `name`.dpk with the members (a manifest listing them
  /// all is added unless one is given); returns the folder.
  std::string MakePackage(const std::string& name, std::vector<TestMember> members,
                          const std::string& extraManifest = "") const;
  /// The package list with entries {guid, folder} (configuration file: folder + "/cml.xml").
  void WritePackageList(const std::vector<std::pair<std::string, std::string>>& entries) const;
  /// Stores an element in the catalogue (the Nerb prefix is declared for you).
  void WriteCatalogNode(const std::string& xml) const;
  /// A catalogue package entry with the display formats {code, layout file}.
  static std::string PackageNodeXml(const std::string& guid, const std::string& code, const std::string& title,
                                    const std::vector<std::pair<std::string, std::string>>& formats,
                                    const std::string& extra = "");

  com::ComPtr<IListreader> m_catalog = Open();
  com::ComPtr<IPackageStore> m_packages;
};

/// The text of a stream (from its start); "<null>" for none.
std::string TextOf(IStream* stream);

} // namespace navigation::testing
