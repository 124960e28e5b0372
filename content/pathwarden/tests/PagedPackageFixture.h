#pragma once
// Bookkeeping with one listed package of two pages, p1.xml and p2.xml, in its "PC" layout.

#include "content/navigation/CPackageLayoutParser.h"
#include "content/navigation/tests/BookkeepingFixture.h"

#include <memory>
#include <string>

namespace pathwarden::testing {

inline constexpr char kGuid[] = "{D15EA5E0-0000-4000-8000-00000000000A}";

/// The URL of the package's page `name`.
inline std::string Page(const std::string& name) { return std::string("x-nerb://package.") + kGuid + "/" + name; }

class PagedPackageFixture : public navigation::testing::BookkeepingFixture {
 protected:
  PagedPackageFixture() {
    const std::string folder = MakePackage(
        "Pages", {{"layout-pc.xml", "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree>"
                                    "<Nerb:PageNode FileName=\"p1.xml\"/><Nerb:PageNode FileName=\"p2.xml\"/>"
                                    "</Nerb:PageTree></Nerb:PackageLayout>"},
                  {"p1.xml", "<p/>"},
                  {"p2.xml", "<q/>"}});
    WritePackageList({{kGuid, folder}});
    WriteCatalogNode(PackageNodeXml(kGuid, "PG", "Pages", {{"PC", "layout-pc.xml"}}));
    m_access = MakeAccess();
    m_parser.SetPackageAccess(m_access.get());
  }

  std::unique_ptr<navigation::CPackageAccess> m_access;
  navigation::CPackageLayoutParser m_parser;
};

} // namespace pathwarden::testing
