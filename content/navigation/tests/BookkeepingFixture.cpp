/*
 * Sets up the stores and input files that the package bookkeeping tests run on. The usual path is
 * to make package folders, list them in the package list, write matching catalogue nodes and then
 * build an access object over both stores. XML is assembled by plain concatenation, so values
 * passed in must already be escaped.
 */
#include "content/navigation/tests/BookkeepingFixture.h"

#include "content/navigation/StoreDocuments.h"
#include "platform/com/ComRuntime.h"

#include <filesystem>
#include <fstream>

namespace navigation::testing {

BookkeepingFixture::BookkeepingFixture() {
  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow.
  EXPECT_EQ(com::CreateInstance(store::kClsidSecurityOb, m_packages), S_OK);
  std::filesystem::create_directories(Folder());
}

std::unique_ptr<CPackageAccess> BookkeepingFixture::MakeAccess() const {
  auto access = std::make_unique<CPackageAccess>(m_catalog);
  // Each call builds a new access object, but all of them share the fixture's catalogue and
  // package store.
  access->SetPackageStore(m_packages.Get());
  return access;
}

std::string BookkeepingFixture::MakePackage(const std::string& name, std::vector<TestMember> members,
                                            const std::string& extraManifest) const {
  const std::string folder = m_data.Path() + "/packages/" + name;
  std::filesystem::create_directories(folder);
  store::testing::WriteArchive(folder + "/" + name + ".dpk", store::testing::WithManifest(std::move(members), extraManifest));
  // The returned folder can go straight into WritePackageList as an entry's second value.
  return folder;
}

void BookkeepingFixture::WritePackageList(const std::vector<std::pair<std::string, std::string>>& entries) const {
  std::string text = "<?xml version=\"1.0\"?>\n<NerbPackageList>\n";
  for (const auto& [guid, folder] : entries) {
    text += "<NerbPackageEntry guid=\"" + guid + "\" installedPath=\"" + folder + "\"><NerbCMLFile file=\"" +
            folder + "/cml.xml\">Current CML file</NerbCMLFile></NerbPackageEntry>\n";
  }
  Write("PackageList.xml", text + "</NerbPackageList>\n");
}

void BookkeepingFixture::WriteCatalogNode(const std::string& xml) const {
  // The search starts after '<' and stops at the end of the root tag's name, where the namespace
  // declaration is spliced in. For <Nerb:Package GUID="x"/> that is index 13, so the declaration
  // lands before GUID.
  const std::size_t nameEnd = xml.find_first_of(" />", 1);
  const std::string declared = xml.substr(0, nameEnd) + kNerb + xml.substr(nameEnd);
  ASSERT_EQ(m_catalog->WriteNode(catalog::testing::MakeNode(declared).Get()), S_OK) << xml;
}

std::string BookkeepingFixture::PackageNodeXml(const std::string& guid, const std::string& code,
                                               const std::string& title,
                                               const std::vector<std::pair<std::string, std::string>>& formats,
                                               const std::string& extra) {
  std::string xml = "<Nerb:Package GUID=\"" + guid + "\" PackageCode=\"" + code + "\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>" + title +
                    "</Nerb:Title>";
  for (const auto& [format, file] : formats) {
    xml += "<Nerb:ImplementedDisplayFormat DisplayFormatCode=\"" + format + "\" PackageLayoutFileName=\"" + file +
           "\"/>";
  }
  return xml + extra + "</Nerb:Package>";
}

std::string TextOf(IStream* stream) {
  if (stream == nullptr) return "<null>";
  std::string text;
  EXPECT_EQ(ReadStreamText(stream, text), S_OK);
  return text;
}

} // namespace navigation::testing
