/*
 * Builds a small package in memory as a list of archive members and writes it to disk. Both public
 * writers go through one helper and differ only in the text they append to the catalogue. The
 * helper derives the page tree and the page members from the same list, adds the catalogue, layout
 * and configuration documents, puts the caller's members in front and lets the manifest be made
 * last. The member names used here have to agree with the references in the manifest part and in
 * the catalogue.
 */
#include "content/pages/tests/TestPackageArchive.h"

#include <iterator>

namespace pages::testing {

namespace {

/// The manifest's part that names the package's first catalogue and its configuration.
constexpr char kInitialFiles[] =
    "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"catalog.xml\"/>"
    "</InitialPackageCatalogList><InitialPackageConfiguration FileName=\"config.xml\"/>";

/// Writes the package; `catalogTail` follows the package list in its catalogue.
void WriteArchiveOf(const std::string& path, const std::string& code, const std::string& guid, const std::string& title,
                    const std::vector<TestPage>& pages, std::vector<store::testing::TestMember> extraMembers,
                    const std::string& catalogTail) {
  // Tree nodes and members grow in one loop, so the layout lists the pages in the caller's order
  // under the names they have in the archive.
  std::string tree;
  std::vector<store::testing::TestMember> members;
  for (const TestPage& page : pages) {
    tree += "<Nerb:PageNode FileName=\"" + page.fileName + "\"><Nerb:Title>" + page.fileName + "</Nerb:Title></Nerb:PageNode>";
    // A given document is stored as it is and the page's head is then ignored; otherwise a minimal
    // page is made with the package title as its body.
    members.push_back({page.fileName, !page.document.empty() ? page.document
                                                             : "<html><head>" + page.head + "</head><body>" + title + "</body></html>"});
  }
  // Code, guid, title and file names enter the XML unescaped, so callers must pass text without
  // markup characters or quotes. The layout is found through PackageLayoutFileName, which must
  // match the layout member's name below.
  members.push_back({"catalog.xml", "<Nerb:PackageCatalog" + std::string(kNerbXmlns) +
                                        "><Nerb:PackageList><Nerb:Package GUID=\"" + guid + "\" PackageCode=\"" + code +
                                        "\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>" + title +
                                        "</Nerb:Title><Nerb:ImplementedDisplayFormat DisplayFormatCode=\"PC\" "
                                        "PackageLayoutFileName=\"layout.xml\"/>" + kSoldConfiguration +
                                        "</Nerb:Package></Nerb:PackageList>" + catalogTail +
                                        "</Nerb:PackageCatalog>"});
  members.push_back({"layout.xml", "<Nerb:PackageLayout" + std::string(kNerbXmlns) + "><Nerb:PageTree>" + tree +
                                       "</Nerb:PageTree></Nerb:PackageLayout>"});
  members.push_back({"config.xml", "<Nerb:PackageConfiguration" + std::string(kNerbXmlns) +
                                       " Version=\"1\" PackageCode=\"" + code +
                                       "\" Mode=\"Free\" ModificationTime=\"2024-06-01T00:00:00.000\"><Rights/>"
                                       "</Nerb:PackageConfiguration>"});
  // The caller's members go in before the manifest is made, so that it is built from the complete
  // list.
  members.insert(members.begin(), std::make_move_iterator(extraMembers.begin()), std::make_move_iterator(extraMembers.end()));
  store::testing::WriteArchive(path, store::testing::WithManifest(std::move(members), kInitialFiles));
}

} // namespace

// With an empty tail the catalogue holds the package list but no package tree.
void WritePackageArchive(const std::string& path, const std::string& code, const std::string& guid,
                         const std::string& title, const std::vector<TestPage>& pages,
                         std::vector<store::testing::TestMember> extraMembers) {
  WriteArchiveOf(path, code, guid, title, pages, std::move(extraMembers), "");
}

void WriteListedPackageArchive(const std::string& path, const std::string& code, const std::string& guid,
                               const std::string& title, const std::string& group, const std::vector<TestPage>& pages,
                               std::vector<store::testing::TestMember> extraMembers) {
  // The tail is a tree of one group with one node; the node refers to the package in the list
  // above it by its PackageCode.
  WriteArchiveOf(path, code, guid, title, pages, std::move(extraMembers),
               "<Nerb:PackageTree><Nerb:PackageGroupNode><Nerb:Title>" + group + "</Nerb:Title><Nerb:PackageNode PackageCode=\"" +
                   code + "\"><Nerb:Title>" + title + "</Nerb:Title></Nerb:PackageNode></Nerb:PackageGroupNode></Nerb:PackageTree>");
}

} // namespace pages::testing
