// Importing the installed-package list PackageList.xml through the package store, against
// the real catalogue store.

#include "content/catalog/tests/CatalogFixture.h"
#include "content/library/CListreaderProxy.h"
#include "content/library/CPackageList.h"
#include "content/library/LibraryText.h"
#include "content/library/tests/SectionBytes.h"
#include "content/store/CSecurityOb.h"
#include "shared/settings/FileLocations.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace library {
namespace {

using namespace library::testing;

// Builds one entry of the list. An empty `guid` leaves the attribute out altogether, and the file
// name is then just "PackageConfiguration.xml". The values go in unescaped, so callers must pass
// text that is valid inside an XML attribute.
std::string Entry(const std::string& guid, const std::string& path, bool withFile = true) {
  std::string entry = "<NerbPackageEntry";
  if (!guid.empty()) {
    entry += " guid=\"" + guid + "\"";
  }
  entry += " installedPath=\"" + path + "\">";
  if (withFile) {
    entry += "<NerbCMLFile file=\"" + guid + "PackageConfiguration.xml\"/>";
  }
  return entry + "</NerbPackageEntry>";
}

// With no entries this is still a well-formed list, which the import accepts as one naming no
// packages.
std::string List(const std::string& entries) {
  return "<?xml version=\"1.0\"?>\n<NerbPackageList>" + entries + "</NerbPackageList>";
}

std::vector<std::u16string> Texts(std::initializer_list<const char*> texts) {
  std::vector<std::u16string> out;
  for (const char* text : texts) {
    out.push_back(Utf16(text));
  }
  return out;
}

// The fields are built in the order they are declared, and each needs the ones before it: the
// proxy wraps the opened store, and the list takes the proxy. They are destroyed in reverse, so
// the list goes before what it refers to. Keep that order when adding fields.
class PackageListImportTest : public catalog::testing::CatalogFixture {
 protected:
  PackageListImportTest() {
    m_list.SetPackageStore(m_files.Get());
    // The file is 100 bytes long, which is the installed size ImportCases expects to find in the
    // record.
    WriteBytes(m_installed, std::string(100, 'p'));
  }

  // Overwrites the list file and imports it into the same m_list, so a second call in a test shows
  // what changes between two states of the file.
  bool Import(const std::string& xml) {
    WriteBytes(settings::GetPackageListPath(), xml);
    return m_list.ImportPackageListXml();
  }

  // Probes four fixed GUIDs and answers those present in that order. A record under another GUID
  // would go unnoticed, so a test that uses a new one has to add it here. The empty text stands
  // for an entry that had no guid attribute.
  std::vector<std::u16string> Installed() const {
    std::vector<std::u16string> guids;
    for (const char* guid : {"", "{A}", "{B}", "{C}"}) {
      if (m_list.Contains(Utf16(guid))) {
        guids.push_back(Utf16(guid));
      }
    }
    return guids;
  }

  const std::string m_installed = m_data.Path() + "/Installed.dpk";
  com::ComPtr<IListreader> m_store = Open();
  CListreaderProxy m_catalogue{m_store};
  com::ComPtr<store::CSecurityOb> m_files = com::MakeObject<store::CSecurityOb>();
  CPackageList m_list{m_catalogue};
};

TEST_F(PackageListImportTest, ImportCases) {
  struct Case {
    const char* name;
    std::string first;
    // When set, the list goes through its index file between the two imports, so the second import
    // works on loaded records instead of those made in memory.
    bool savedAndLoaded;
    std::string second;
    std::vector<std::u16string> added;
    std::vector<std::u16string> installed;
  };
  // In the first case the file names {A} and {B}, then only {A}: the second import adds nothing
  // and {B} is no longer contained, leaving {A} alone.
  const Case cases[] = {
      {"entry gone", List(Entry("{A}", "a") + Entry("{B}", "b")), false, List(Entry("{A}", "a")),
       {}, Texts({"{A}"})},
      {"unchanged size not re-made", List(Entry("{A}", m_installed)), true,
       List(Entry("{A}", m_installed)), {}, Texts({"{A}"})},
      {"size taken at import", List(Entry("{A}", m_installed)), false,
       List(Entry("{A}", m_installed)), {}, Texts({"{A}"})},
      {"CML file before guid", List(""), false, List(Entry("", "x")), Texts({""}), Texts({""})},
      {"entry without CML file", List(Entry("{A}", "a")), false,
       List(Entry("{A}", "a", false)), {}, Texts({"{A}"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A list of its own for each case keeps records from carrying over. The member m_list is not
    // used here.
    CPackageList list(m_catalogue);
    list.SetPackageStore(m_files.Get());
    WriteBytes(settings::GetPackageListPath(), c.first);
    ASSERT_TRUE(list.ImportPackageListXml());
    // Copied before FlushAdded, because flushing starts a new round: afterwards Added() tells only
    // of the second import, while these entries are what Indexed() must still list at the end.
    const std::vector<std::u16string> firstAdded = list.Added();
    list.FlushAdded();
    if (c.savedAndLoaded) {
      const std::string idx = m_data.Path() + "/PackageList.idx";
      ASSERT_TRUE(list.Save(idx));
      ASSERT_TRUE(list.Load(idx));
      // The 100 bytes of Installed.dpk must survive saving and loading, so that the second import
      // meets a record whose size matches the file.
      ASSERT_EQ(list.Find(u"{A}")->installedSize, 100u);
    }
    WriteBytes(settings::GetPackageListPath(), c.second);
    ASSERT_TRUE(list.ImportPackageListXml());
    EXPECT_EQ(list.Added(), c.added);
    std::vector<std::u16string> installed;
    for (const char* guid : {"", "{A}", "{B}"}) {
      if (list.Contains(Utf16(guid))) {
        installed.push_back(Utf16(guid));
      }
    }
    EXPECT_EQ(installed, c.installed);
    // What was indexed stays listed as indexed, also when its entry went.
    EXPECT_EQ(list.Indexed(), firstAdded);
  }
}

TEST_F(PackageListImportTest, CataloguedPackageThatBecomesInstalledLeavesTheCatalogueOnlyLists) {
  // The package is written to the catalogue but left out of the first list file, which makes it
  // known without being installed.
  ASSERT_EQ(m_store->WriteNode(catalog::testing::MakeNode(
                catalog::testing::PackageXml("{C}", "CC", "2024-01-01T00:00:00", "Carols")).Get()),
            S_OK);
  ASSERT_TRUE(Import(List(Entry("{A}", "a"))));
  EXPECT_EQ(m_list.CatalogueOnly(), Texts({"{C}"}));
  EXPECT_EQ(m_list.NewlySeen(), Texts({"{C}"}));
  EXPECT_EQ(m_list.CatalogueOnlySummary(u"{C}"), u"Carols");
  EXPECT_TRUE(m_list.IsKnown(u"{C}"));

  // Now the file names {C} too. Its entry leaves the catalogue-only side, and the summary "Carols"
  // moves to the installed record instead of being lost.
  ASSERT_TRUE(Import(List(Entry("{A}", "a") + Entry("{C}", "c"))));
  EXPECT_TRUE(m_list.CatalogueOnly().empty());
  // nullopt means there is no such entry, which is different from an entry whose summary is empty.
  EXPECT_EQ(m_list.CatalogueOnlySummary(u"{C}"), std::nullopt);
  EXPECT_EQ(m_list.Find(u"{C}")->summary, u"Carols");
  EXPECT_EQ(Installed(), Texts({"{A}", "{C}"}));
}

TEST_F(PackageListImportTest, SummariesStillToComeAreAskedOfTheCatalogueWhenSaved) {
  for (const char* guid : {"{C}", "{D}"}) {
    ASSERT_EQ(m_store->WriteNode(catalog::testing::MakeNode(
                  catalog::testing::PackageXml(guid, guid, "2024-01-01T00:00:00", std::string("Title ") + guid)).Get()),
              S_OK);
  }
  ASSERT_TRUE(Import(List(Entry("{A}", "a"))));
  // The pass gave {C} its summary; {D}'s is still to come when the list is saved.
  // Each call answers with the summary the entry holds after it, as CatalogueOnlySummary.
  const std::u16string* filed = m_list.SetSummary(u"{C}", u"Given");
  ASSERT_NE(filed, nullptr);
  EXPECT_EQ(*filed, u"Given");
  // The first summary given stays: a second call does not replace it and answers with the one
  // already held.
  filed = m_list.SetSummary(u"{C}", u"Given again, and ignored");
  ASSERT_NE(filed, nullptr);
  EXPECT_EQ(*filed, u"Given");
  // Null is the answer for both kinds of GUID without a catalogue-only entry: {A} because it is
  // installed, {E} because the catalogue does not have it.
  EXPECT_EQ(m_list.SetSummary(u"{A}", u"Installed, so no entry"), nullptr);
  EXPECT_EQ(m_list.SetSummary(u"{E}", u"Not catalogued"), nullptr);
  const std::string idx = m_data.Path() + "/PackageList.idx";
  ASSERT_TRUE(m_list.Save(idx));
  // Saving also ends the newly seen state, so the same packages are not reported as new again.
  EXPECT_TRUE(m_list.NewlySeen().empty());
  // Loading needs no package store, so none is set on this list.
  CPackageList loaded(m_catalogue);
  ASSERT_TRUE(loaded.Load(idx));
  EXPECT_EQ(loaded.CatalogueOnlySummary(u"{C}"), u"Given");
  EXPECT_EQ(loaded.CatalogueOnlySummary(u"{D}"), u"Title {D}");
  EXPECT_EQ(loaded.CatalogueOnlySummary(u"{E}"), std::nullopt);
}

TEST_F(PackageListImportTest, UnreadableOrBrokenListChangesNothing) {
  ASSERT_TRUE(Import(List(Entry("{A}", "a"))));
  // Not well-formed: the import fails and removes no record.
  EXPECT_FALSE(Import("<NerbPackageList><NerbPackageEntry guid=\"{B}\""));
  EXPECT_EQ(Installed(), Texts({"{A}"}));
  // An entity that would expand is not expanded and nothing is fetched.
  EXPECT_FALSE(Import("<!DOCTYPE l [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><NerbPackageList>"
                      "<NerbPackageEntry guid=\"&e;\"/></NerbPackageList>"));
  std::remove(settings::GetPackageListPath().c_str());
  EXPECT_FALSE(m_list.ImportPackageListXml());
  EXPECT_EQ(Installed(), Texts({"{A}"}));
  CPackageList storeless(m_catalogue);
  EXPECT_FALSE(storeless.ImportPackageListXml());
}

} // namespace
} // namespace library
