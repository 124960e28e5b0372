/*
 * Sets up a package store that the tests can steer, and helpers to feed and inspect the catalogue
 * store. The fixture's constructor registers a class factory for the package store's class ID, so
 * creating that class in this process yields a FailingPackageStore. Two global atomics connect the
 * tests with those instances, which they never hold themselves: one makes writes fail, the other
 * counts reads. The free functions build the XML that goes in and look into the nodes that come
 * out.
 */
#include "content/catalog/tests/CatalogFixture.h"

#include "content/store/CSecurityOb.h"
#include "content/store/tests/ForwardingPackageStore.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"
#include "platform/registry/Registry.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace catalog::testing {

std::atomic<bool> g_failDataFileWrites{false};
// Atomic because read-ahead threads may call ReadDataFile while the store's own thread does.
std::atomic<int> g_dataFileReads{0};

namespace {

/// The real package store, with writes that fail on demand and reads counted.
class FailingPackageStore final : public store::testing::ForwardingPackageStore {
public:
  FailingPackageStore() : ForwardingPackageStore(com::MakeObject<store::CSecurityOb>().Get()) {}
  HRESULT ReadDataFile(LPCWSTR path, IStream** stream) override {
    // Counted before the call is forwarded: a failing read counts too, and a count seen by a test
    // means that the read began, not that it ended.
    ++g_dataFileReads;
    return ForwardingPackageStore::ReadDataFile(path, stream);
  }
  HRESULT WriteDataFile(LPCWSTR path, IStream* stream, BOOL overwrite) override {
    if (g_failDataFileWrites) {
      return STG_E_WRITEFAULT;
    }
    return ForwardingPackageStore::WriteDataFile(path, stream, overwrite);
  }
  HRESULT WritePendingDataFile(LPCWSTR path, IStream* stream) override {
    if (g_failDataFileWrites) {
      return STG_E_WRITEFAULT;
    }
    return ForwardingPackageStore::WritePendingDataFile(path, stream);
  }
  HRESULT WritePendingDataFileMade(LPCWSTR path, store::DataFileMaker make) override {
    if (g_failDataFileWrites) {
      // The maker is dropped uncalled, so the text is not made at all.
      return STG_E_WRITEFAULT;
    }
    return ForwardingPackageStore::WritePendingDataFileMade(path, std::move(make));
  }
};

} // namespace

Bstr::Bstr(const std::string& text) {
  const std::wstring wide = com::FromUtf8(text);
  // Passing the length keeps embedded nulls, and gives an empty BSTR, not a null one, for an empty
  // text.
  m_text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

Bstr::~Bstr() { SysFreeString(m_text); }

// Frees the old text first, so one Bstr can serve a whole loop of calls; after a call that writes
// nothing it is null.
BSTR* Bstr::Put() {
  SysFreeString(m_text);
  m_text = nullptr;
  return &m_text;
}

std::string Bstr::Utf8() const {
  return m_text ? com::ToUtf8(std::wstring_view(m_text, SysStringLen(m_text))) : "<null>";
}

CatalogFixture::CatalogFixture() {
  // The members are constructed before this body runs, so the key lands in the scratch settings
  // home.
  registry::WriteString(HKEY_CURRENT_USER, "Software\\Classes\\security.SecurityOb\\CLSID", "",
                        com::GuidToString(store::kClsidSecurityOb));
  com::ComPtr<IClassFactory> factory = com::MakeClassFactory<FailingPackageStore>();
  EXPECT_EQ(CoRegisterClassObject(store::kClsidSecurityOb, factory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &m_cookie),
            S_OK);
  // Both are globals and outlive a test, so each fixture starts them afresh.
  g_failDataFileWrites = false;
  g_dataFileReads = 0;
}

CatalogFixture::~CatalogFixture() {
  g_failDataFileWrites = false;
  CoRevokeClassObject(m_cookie);
}

com::ComPtr<IListreader> CatalogFixture::Open() const {
  return com::ComPtr<IListreader>(com::MakeObject<CatalogParser>().Get());
}

bool CatalogFixture::Exists(const std::string& name) const {
  return std::filesystem::exists(FileOf(name));
}

std::string CatalogFixture::Read(const std::string& name) const {
  return registry::testing::ReadFileBytes(FileOf(name));
}

void CatalogFixture::Write(const std::string& name, const std::string& bytes) const {
  std::filesystem::create_directories(Folder());
  // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
  // when Write returns.
  std::ofstream(FileOf(name), std::ios::binary | std::ios::trunc) << bytes;
}

// The text is parsed as it stands: it must declare the prefix Nerb itself, as the texts of
// PackageXml and SummaryXml do.
com::ComPtr<IUnknown> MakeNode(const std::string& xml) {
  auto document = schema::XmlDocument::Parse(xml, "test");
  auto node = schema::MakeXmlNode(document, xmlDocGetRootElement(document->Get()));
  com::ComPtr<IUnknown> unknown;
  node->QueryInterface(IID_IUnknown, unknown.PutVoid());
  return unknown;
}

namespace {
constexpr char kNerbDeclaration[] = " xmlns:Nerb=\"urn:schemas-corvane:nerb\"";
}

// The arguments are pasted in as they are, so quotes and angle brackets in them must come escaped.
std::string PackageXml(const std::string& guid, const std::string& code, const std::string& time,
                       const std::string& title) {
  return "<Nerb:Package" + std::string(kNerbDeclaration) + " GUID=\"" + guid + "\" PackageCode=\"" +
         code + "\" ModificationTime=\"" + time + "\"><Nerb:Title>" + title +
         "</Nerb:Title></Nerb:Package>";
}

std::string SummaryXml(const std::string& guid, const std::string& text) {
  return "<Nerb:PackageSummary" + std::string(kNerbDeclaration) + " GUID=\"" + guid + "\">" + text +
         "</Nerb:PackageSummary>";
}

std::string GuidOf(int n) {
  // The text has 38 characters, for 27 the first group being 0000001B; with its null it fits in
  // 40.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-1111-2222-3333-444455556666}", n);
  return text;
}

// The element is borrowed: the reference taken here ends on return, so the caller must keep `node`
// while using it.
xmlNodePtr ElementOf(IUnknown* node) {
  com::ComPtr<schema::IXmlNode> xml;
  if (node == nullptr || FAILED(node->QueryInterface(schema::IID_IXmlNode, xml.PutVoid()))) {
    return nullptr;
  }
  return xml->GetNode();
}

std::string AttributeOf(IUnknown* node, const char* name) {
  xmlNodePtr element = ElementOf(node);
  if (element == nullptr) {
    return "<no node>";
  }
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  std::string text = value ? reinterpret_cast<const char*>(value) : "<none>";
  xmlFree(value);
  return text;
}

std::string CatalogXml(const std::string& children) {
  return "<?xml version=\"1.0\"?>\n<Nerb:PackageCatalog" + std::string(kNerbDeclaration) + ">" +
         children + "</Nerb:PackageCatalog>";
}

} // namespace catalog::testing
