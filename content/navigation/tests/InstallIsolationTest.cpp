// A package can change only its own title: catalogue texts that would carry entity references
// into the shared catalogue files are refused, a file of the catalogue that does not parse is
// kept aside, and a package that takes another title's code or writes its GUID in braces is
// refused before anything changes.
#include "content/navigation/CPackageCatalogModel.h"
#include "content/navigation/tests/BookkeepingFixture.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/WideText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace navigation {
namespace {

namespace fs = std::filesystem;

std::string IsolationGuid(const std::string& code) { return code + "-0000-0000-0000-000000000000"; }

/// A catalogue of the package `code` whose title is `titleXml`, after `prolog`.
std::string IsolatedCatalog(const std::string& code, const std::string& guid, const std::string& titleXml,
                        const std::string& prolog = "") {
  return prolog + "<Nerb:PackageCatalog" + std::string(testing::kNerb) + "><Nerb:PackageList>" +
         "<Nerb:Package GUID=\"" + guid + "\" PackageCode=\"" + code +
         "\" ModificationTime=\"2024-01-01T00:00:00.000\"><Nerb:Title>" + titleXml + "</Nerb:Title>"
         "<Nerb:ImplementedDisplayFormat DisplayFormatCode=\"PC\" PackageLayoutFileName=\"layout.xml\"/>"
         "</Nerb:Package></Nerb:PackageList></Nerb:PackageCatalog>";
}

std::string IsolatedConfiguration(const std::string& code, const std::string& mode) {
  return "<Nerb:PackageConfiguration" + std::string(testing::kNerb) + " Version=\"1\" PackageCode=\"" + code +
         "\" Mode=\"" + mode + "\" ModificationTime=\"2024-06-01T00:00:00.000\"/>";
}

/// The program's bookkeeping as one start of it holds it: the catalogue store, the package
/// list and the installer.
struct ProgramStart {
  explicit ProgramStart(const testing::BookkeepingFixture& fixture, IPackageStore* packages)
      : catalog(fixture.Open()), access(catalog), model(catalog) {
    access.SetPackageStore(packages);
    model.SetPackageStore(packages);
    model.SetPackageAccess(&access);
  }
  com::ComPtr<IListreader> catalog;
  CPackageAccess access;
  CPackageCatalogModel model;
};

class InstallIsolationTest : public testing::BookkeepingFixture {
 protected:
  InstallIsolationTest() {
    m_catalog = nullptr;  // each start opens the store itself
    Restart();
  }

  /// Ends the running start and begins the next one, which reads everything from the files.
  void Restart() {
    m_program.reset();
    m_program = std::make_unique<ProgramStart>(*this, m_packages.Get());
  }

  std::string Package(const std::string& folder, const std::string& catalog, const std::string& configuration) {
    return MakePackage(folder,
                       {{"catalog.xml", catalog},
                        {"layout.xml", "<Nerb:PackageLayout" + std::string(testing::kNerb) + "/>"},
                        {"config.xml", configuration},
                        {"index.htm", "<html></html>"}},
                       "<InitialPackageCatalogList><InitialPackageCatalog FileName=\"catalog.xml\"/>"
                       "</InitialPackageCatalogList><InitialPackageConfiguration FileName=\"config.xml\"/>");
  }

  /// Installs `folder`; the result, and the reason of a refusal in `reason`.
  HRESULT Install(const std::string& folder, std::string* reason = nullptr) {
    std::string guid;
    const HRESULT hr = m_program->model.InstallFromManifest(folder, &guid, true, true);
    const std::string why = com::TakeThreadErrorDescription();
    if (reason) *reason = why;
    return hr;
  }

  /// The title the catalogue lists for `guid`; "<none>" when it has no entry.
  std::string CatalogTitle(const std::string& guid) const {
    testing::Bstr text(guid);
    com::ComPtr<IUnknown> node;
    if (FAILED(m_program->catalog->GetPackageNode(text, node.Put())) || !node) return "<none>";
    for (xmlNodePtr child = catalog::testing::ElementOf(node.Get())->children; child; child = child->next) {
      if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST "Title")) {
        xmlChar* content = xmlNodeGetContent(child);
        std::string title = reinterpret_cast<const char*>(content);
        xmlFree(content);
        return title;
      }
    }
    return "";
  }

  bool IsListed(const std::string& guid) {
    bool listed = false;
    return SUCCEEDED(m_program->access.IsPackageListed(guid, listed)) && listed;
  }

  std::unique_ptr<ProgramStart> m_program;
};

TEST_F(InstallIsolationTest, CatalogueTextsNeverTakeTheEarlierTitlesAcrossARestart) {
  // Two titles installed before.
  ASSERT_EQ(Install(Package("A", IsolatedCatalog("A", IsolationGuid("A"), "First Title"), IsolatedConfiguration("A", "Free"))), S_OK);
  ASSERT_EQ(Install(Package("B", IsolatedCatalog("B", IsolationGuid("B"), "Second Title"), IsolatedConfiguration("B", "Free"))), S_OK);

  struct Case {
    const char* what;
    std::string prolog, title;
    const char* listedTitle;  // null: refused, with a reason naming the declaration
    std::string configurationProlog = "";
  };
  const std::string secret = m_data.Path() + "/secret.txt";
  std::ofstream(secret) << "SECRET";
  const Case cases[] = {
      {"InternalEntity", "<!DOCTYPE Nerb:PackageCatalog [<!ENTITY t \"Entity Title\">]>", "&t;", nullptr},
      {"ExternalEntity", "<!DOCTYPE Nerb:PackageCatalog [<!ENTITY t SYSTEM \"file://" + secret + "\">]>", "&t;",
       nullptr},
      {"CharacterReference", "", "Caf&#xE9; &#38; Bar", "Caf\xC3\xA9 & Bar"},
      {"EntityInTheConfiguration", "", "Configured", nullptr, "<!DOCTYPE c [<!ENTITY m \"Purchased\">]>"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string code = "C" + std::to_string(++number);
    std::string reason;
    const HRESULT hr = Install(Package(code, IsolatedCatalog(code, IsolationGuid(code), c.title, c.prolog),
                                       c.configurationProlog + IsolatedConfiguration(code, "Free")),
                               &reason);
    if (c.listedTitle == nullptr) {
      EXPECT_EQ(hr, E_FAIL);
      EXPECT_NE(reason.find(c.configurationProlog.empty() ? "catalog.xml" : "config.xml"), std::string::npos) << reason;
      EXPECT_NE(reason.find("DOCTYPE"), std::string::npos) << reason;
      EXPECT_FALSE(IsListed(IsolationGuid(code)));
      EXPECT_EQ(CatalogTitle(IsolationGuid(code)), "<none>");
    } else {
      EXPECT_EQ(hr, S_OK) << reason;
      EXPECT_EQ(CatalogTitle(IsolationGuid(code)), c.listedTitle);
    }
  }

  // The program starts again and installs one more package: every title stays with its name.
  Restart();
  ASSERT_EQ(Install(Package("D", IsolatedCatalog("D", IsolationGuid("D"), "Fourth Title"), IsolatedConfiguration("D", "Free"))), S_OK);
  const std::pair<const char*, const char*> titles[] = {
      {"A", "First Title"}, {"B", "Second Title"}, {"C3", "Caf\xC3\xA9 & Bar"}, {"D", "Fourth Title"}};
  for (const auto& [code, title] : titles) {
    SCOPED_TRACE(code);
    EXPECT_TRUE(IsListed(IsolationGuid(code)));
    EXPECT_EQ(CatalogTitle(IsolationGuid(code)), title);
  }
  EXPECT_EQ(Read("PackageCatalogPk1.xml").find("SECRET"), std::string::npos);
  EXPECT_EQ(Read("PackageCatalogPk1.xml").find("&t;"), std::string::npos);
}

TEST_F(InstallIsolationTest, ACatalogueFileThatDoesNotParseIsKeptAsideNotShortened) {
  ASSERT_EQ(Install(Package("A", IsolatedCatalog("A", IsolationGuid("A"), "First Title"), IsolatedConfiguration("A", "Free"))), S_OK);
  m_program.reset();
  // Damaged while the program was not running.
  std::string file = Read("PackageCatalogPk1.xml");
  file.resize(file.size() / 2);
  Write("PackageCatalogPk1.xml", file);
  Restart();
  ASSERT_EQ(Install(Package("B", IsolatedCatalog("B", IsolationGuid("B"), "Second Title"), IsolatedConfiguration("B", "Free"))), S_OK);
  EXPECT_EQ(Read("PackageCatalogPk1.xml.bad"), file) << "what it held can still be recovered";
  EXPECT_EQ(CatalogTitle(IsolationGuid("B")), "Second Title");
}

TEST_F(InstallIsolationTest, APackageTakingAnotherTitlesCodeOrABracedGuidIsRefusedAndThePurchaseStays) {
  ASSERT_EQ(Install(Package("A", IsolatedCatalog("SONG", IsolationGuid("A"), "The Title"), IsolatedConfiguration("SONG", "Free"))),
            S_OK);
  const std::string configuration = DataFolder() + "CMLFolder/SONGPackageConfiguration.xml";
  store::testing::WriteBytes(configuration, IsolatedConfiguration("SONG", "Purchased"));
  Restart();

  std::string reason;
  EXPECT_EQ(Install(Package("B", IsolatedCatalog("SONG", IsolationGuid("B"), "Another"), IsolatedConfiguration("SONG", "Free")),
                    &reason),
            E_FAIL);
  EXPECT_NE(reason.find("\"SONG\""), std::string::npos) << reason;
  EXPECT_NE(reason.find("another title"), std::string::npos) << reason;
  EXPECT_EQ(store::testing::ReadBytes(configuration), IsolatedConfiguration("SONG", "Purchased"));
  EXPECT_EQ(CatalogTitle(IsolationGuid("A")), "The Title");
  EXPECT_FALSE(IsListed(IsolationGuid("B")));
  EXPECT_EQ(CatalogTitle(IsolationGuid("B")), "<none>");

  // A GUID in braces cannot stand in a page address: refused too, before anything changes.
  EXPECT_EQ(Install(Package("E", IsolatedCatalog("BRACED", "{" + IsolationGuid("E") + "}", "Braced"),
                            IsolatedConfiguration("BRACED", "Free")),
                    &reason),
            E_FAIL);
  EXPECT_NE(reason.find("in braces"), std::string::npos) << reason;
  EXPECT_EQ(CatalogTitle("{" + IsolationGuid("E") + "}"), "<none>");

  // The title's own package installed again keeps its purchase too.
  EXPECT_EQ(Install(Package("A2", IsolatedCatalog("SONG", IsolationGuid("A"), "The Title"), IsolatedConfiguration("SONG", "Free"))),
            S_OK);
  EXPECT_EQ(store::testing::ReadBytes(configuration), IsolatedConfiguration("SONG", "Purchased"));
}

} // namespace
} // namespace navigation
