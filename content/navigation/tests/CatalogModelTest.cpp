/*
 * Drives CPackageCatalogModel over a real catalogue store, with a fake library standing in for the
 * one the model reports new packages to. A test builds an update as text, merges it through a
 * memory stream and then reads the store back to see what was written. The merge is exercised in
 * two modes, with and without a request for the identity of the package in the update.
 */
#include "content/navigation/CPackageCatalogModel.h"

#include "content/catalog/tests/CatalogFixture.h"
#include "content/navigation/tests/FakeLibrary.h"
#include "content/schema/XmlDocument.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/storage/MemoryStream.h"

#include <gtest/gtest.h>

namespace navigation {
namespace {

using catalog::testing::Bstr;

constexpr char kModelGuid1[] = "{11111111-1111-1111-1111-111111111111}";
constexpr char kModelGuid2[] = "{22222222-2222-2222-2222-222222222222}";

com::ComPtr<IStream> StreamOf(const std::string& text) {
  com::ComPtr<IStream> stream;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  EXPECT_EQ(storage::CreateMemoryStream({bytes, text.size()}, stream.Put()), S_OK);
  return stream;
}

std::string Update(const std::string& body, const std::string& rootTime = "") {
  return "<Nerb:PackageCatalog xmlns:Nerb=\"urn:schemas-corvane:nerb\"" +
         (rootTime.empty() ? "" : " ModificationTime=\"" + rootTime + "\"") + ">" + body +
         "</Nerb:PackageCatalog>";
}

// Mark is free text that MarkOf reads back from the stored entry. An empty time leaves the
// attribute out altogether.
std::string Package(const char* guid, const char* code, const std::string& time, const char* mark = "") {
  return std::string("<Nerb:Package GUID=\"") + guid + "\" PackageCode=\"" + code +
         "\" Mark=\"" + mark + "\"" + (time.empty() ? "" : " ModificationTime=\"" + time + "\"") + "/>";
}

class CatalogModelTest : public catalog::testing::CatalogFixture {
 protected:
  // Registering the fake's factory under the library's class id makes COM hand out FakeLibrary
  // objects when that class is created in this process. The list of reports is static and outlives
  // each test, so it is cleared here.
  CatalogModelTest() {
    com::ComPtr<IClassFactory> factory = com::MakeClassFactory<testing::FakeLibrary>();
    EXPECT_EQ(CoRegisterClassObject(kCrateshelfClassId, factory.Get(), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_cookie),
              S_OK);
    testing::AddedToCatalog().clear();
  }
  // Without the revocation the registration would stay in force after the fixture is gone.
  ~CatalogModelTest() override { CoRevokeClassObject(m_cookie); }

  // Asking for identity passes a non-null GUID pointer and false as the last argument; otherwise
  // the pointer is null and the flag is true. `ignored` supplies the pointer for tests that want
  // the mode but not the value.
  HRESULT Merge(const std::string& text, bool identity, std::string* guid = nullptr,
                std::string* code = nullptr) {
    std::string ignored;
    return m_model.MergeCatalogUpdate(StreamOf(text).Get(), identity ? (guid ? guid : &ignored) : nullptr,
                                      code, kZeroDate, !identity);
  }

  /// The Mark attribute of the catalogue's package entry, or "<none>".
  std::string MarkOf(const char* guid) {
    com::ComPtr<IUnknown> node;
    if (FAILED(m_store->GetPackageNode(Bstr(guid), node.Put()))) return "<none>";
    com::ComPtr<schema::IXmlNode> xml;
    EXPECT_EQ(node.As(xml), S_OK);
    std::lock_guard lock(xml->GetLock());
    xmlChar* mark = xmlGetNoNsProp(xml->GetNode(), BAD_CAST "Mark");
    std::string text = mark ? reinterpret_cast<const char*>(mark) : "<none>";
    xmlFree(mark);
    return text;
  }

  // Declared before the model because the model is constructed from it, and members are
  // initialised in declaration order.
  com::ComPtr<IListreader> m_store = Open();
  CPackageCatalogModel m_model{m_store};
  DWORD m_cookie = 0;
};

// The identity returned is that of the first package in the list, although both are written and
// reported in document order. The second has no time of its own and is still stored.
TEST_F(CatalogModelTest, NewPackagesAreWrittenAndReportedToTheLibrary) {
  const std::string update = Update("<Nerb:PackageList>" + Package(kModelGuid1, "P1", "2005-01-01T00:00:00.000", "a") +
                                    Package(kModelGuid2, "P2", "", "b") + "</Nerb:PackageList>",
                                    "2005-06-01T00:00:00.000");
  // Cleared first so that the later IsStale check can only be satisfied by the merge.
  m_model.ClearStale();
  std::string guid, code;
  ASSERT_EQ(Merge(update, true, &guid, &code), S_OK);
  EXPECT_EQ(guid, kModelGuid1);
  EXPECT_EQ(code, "P1");
  EXPECT_EQ(MarkOf(kModelGuid1), "a");
  EXPECT_EQ(MarkOf(kModelGuid2), "b");
  EXPECT_TRUE(m_model.IsStale());
  EXPECT_EQ(testing::AddedToCatalog(), (std::vector<std::string>{kModelGuid1, kModelGuid2}));
}

// The rows run in order against one catalogue entry, so each starts from the state the previous
// row left.
TEST_F(CatalogModelTest, PackageEntryTimeCases) {
  const char* base = "2005-01-01T00:00:00.000";
  ASSERT_EQ(
      Merge(Update("<Nerb:PackageList>" + Package(kModelGuid1, "P1", base, "old") + "</Nerb:PackageList>"), false),
      S_OK);
  // The base merge reports the package as new. Clearing that report lets the final check show that
  // merging an entry the catalogue already has sends no further one.
  testing::AddedToCatalog().clear();
  const struct {
    const char* name;
    std::string time;
    bool identity;
    const char* mark;
  } cases[] = {
      {"equal time without identity left", base, false, "old"},
      {"equal time with identity written", base, true, "equal"},
      {"older left even with identity", "2004-01-01T00:00:00.000", true, "equal"},
      {"newer written", "2006-01-01T00:00:00.000", false, "newer"},
  };
  for (const auto& c : cases) {
    const char* mark = c.mark;
    ASSERT_EQ(Merge(Update("<Nerb:PackageList>" + Package(kModelGuid1, "P1", c.time, mark) + "</Nerb:PackageList>"),
                    c.identity),
              S_OK)
        << c.name;
    EXPECT_EQ(MarkOf(kModelGuid1), c.mark) << c.name;
  }
  EXPECT_TRUE(testing::AddedToCatalog().empty());
}

TEST_F(CatalogModelTest, MissingPackageListFailsOnlyAnIdentityRequest) {
  // The catalogue starts with one classification; the update brings a second.
  const schema::XmlDocumentPtr seed = schema::XmlDocument::Parse(
      Update("<Nerb:ClassificationList><Nerb:Classification ClassificationCode=\"c1\"/>"
             "</Nerb:ClassificationList>"), "seed.xml");
  // Only the list element is handed to the store, not the root around it.
  const xmlNodePtr seedList = xmlFirstElementChild(xmlDocGetRootElement(seed->Get()));
  ASSERT_EQ(m_store->WriteNode(schema::MakeXmlNode(seed, seedList).Get()), S_OK);

  const std::string update = Update(
      "<Nerb:ClassificationList><Nerb:Classification ClassificationCode=\"c2\"/>"
      "</Nerb:ClassificationList>", "2005-01-01T00:00:00.000");
  // With no package list there is no package to identify, so this mode fails, while the same
  // update merges normally without the request.
  EXPECT_EQ(Merge(update, true), E_FAIL);
  m_model.ClearStale();
  EXPECT_EQ(Merge(update, false), S_OK);
  EXPECT_TRUE(m_model.IsStale());
  com::ComPtr<IUnknown> list;
  ASSERT_EQ(m_store->GetTopLevelChild(Bstr("Nerb:ClassificationList"), list.Put()), S_OK);
  com::ComPtr<schema::IXmlNode> xml;
  ASSERT_EQ(list.As(xml), S_OK);
  // The guard stays until the end of the test, so the node is read under its lock throughout.
  std::lock_guard lock(xml->GetLock());
  ASSERT_EQ(xmlChildElementCount(xml->GetNode()), 2u);
  // c2 was appended after c1 and has no time of its own, so it carries the one from the update's
  // root.
  xmlChar* time = xmlGetNoNsProp(xmlLastElementChild(xml->GetNode()), BAD_CAST "ModificationTime");
  EXPECT_STREQ(reinterpret_cast<const char*>(time), "2005-01-01T00:00:00.000");
  xmlFree(time);
}

// Covers unfinished XML, a foreign root element, a null stream and a model without a store. The
// last uses a well-formed update, so only the null store can make it fail.
TEST_F(CatalogModelTest, BrokenUpdatesFailAndChangeNothing) {
  EXPECT_EQ(Merge("<Nerb:PackageCatalog", false), E_FAIL);
  EXPECT_EQ(Merge("<Other/>", false), E_FAIL);
  EXPECT_EQ(m_model.MergeCatalogUpdate(nullptr, nullptr, nullptr, kZeroDate, false), E_FAIL);
  CPackageCatalogModel withoutStore{nullptr};
  EXPECT_EQ(withoutStore.MergeCatalogUpdate(StreamOf(Update("")).Get(), nullptr, nullptr, kZeroDate, false), E_FAIL);
  EXPECT_EQ(MarkOf(kModelGuid1), "<none>");
}

} // namespace
} // namespace navigation
