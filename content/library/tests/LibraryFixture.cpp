/*
 * Connects a library object to scratch stores and lets a test stop it at a chosen package fetch.
 * The constructor puts a gate in front of the catalogue store and registers the class factory;
 * MakeLibrary then builds the library over that gate and makes it the shared object. A test calls
 * Close, starts the work, calls WaitUntilHeld and later Open, while the fetching thread waits in
 * GetPackageAndSummaryNodes. One mutex and one condition variable serve both sides of the gate.
 */
#include "content/library/tests/LibraryFixture.h"

#include "content/library/LibraryText.h"
#include "content/library/OwnedBstr.h"
#include "content/library/StringList.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"

#include <chrono>

namespace library::testing {

void RecordingReporter::ReportProgress(int progress) {
  std::lock_guard lock(m_lock);
  m_values.push_back(progress);
}

std::vector<int> RecordingReporter::Values() const {
  // The copy is made under the lock, so a test can read the values while another thread still
  // reports.
  std::lock_guard lock(m_lock);
  return m_values;
}

void RecordingReporter::Clear() {
  std::lock_guard lock(m_lock);
  m_values.clear();
}

void GatedCatalogue::Close(const std::string& guid) {
  std::lock_guard lock(m_lock);
  m_gated = guid;
}

bool GatedCatalogue::WaitUntilHeld(int timeoutMs) {
  std::unique_lock lock(m_lock);
  // The predicate also covers a fetch that was held before this wait began, whose notification
  // would otherwise be missed.
  return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_held; });
}

void GatedCatalogue::Open() {
  std::lock_guard lock(m_lock);
  m_gated.clear();
  m_changed.notify_all();
}

HRESULT GatedCatalogue::GetPackageAndSummaryNodes(BSTR guid, IUnknown** package, IUnknown** summary) {
  {
    std::unique_lock lock(m_lock);
    if (!m_gated.empty() && Utf8(FromBstr(guid)) == m_gated) {
      m_held = true;
      m_changed.notify_all();
      // Waiting releases the lock, without which Open could not clear the gated package.
      m_changed.wait(lock, [&] { return m_gated.empty(); });
      m_held = false;
    }
  }
  // Forwarded after the lock is released, so a slow store call does not block the gate's other
  // methods.
  return m_store->GetPackageAndSummaryNodes(guid, package, summary);
}

LibraryFixture::LibraryFixture() : m_gated(com::MakeObject<GatedCatalogue>(m_catalog)) {
  com::ComPtr<IClassFactory> factory(com::MakeObject<com::ClassFactory>(&CreateSharedCrateshelf).Get());
  EXPECT_EQ(CoRegisterClassObject(kCrateshelfClassId, factory.Get(), CLSCTX_INPROC_SERVER,
                                  REGCLS_MULTIPLEUSE, &m_cookie),
            S_OK);
}

LibraryFixture::~LibraryFixture() {
  if (m_gated) {
    // The gate opens before Cleanup, since a fetch still held there would never return.
    m_gated->Open();
  }
  if (m_library) {
    m_library->Cleanup();
  }
  SetSharedCrateshelf(nullptr);
  CoRevokeClassObject(m_cookie);
}

void LibraryFixture::Catalogue(const std::string& guid, const std::string& code, const std::string& title,
                               const std::string& summaryText, const std::string& extra,
                               const std::string& summaryChildren) {
  // A catalogued package needs two nodes, its package node and its summary node, tied together by
  // the same GUID and code.
  WriteCatalogNode(PackageNodeXml(guid, code, title, {{"PC", "layout.xml"}}, "<Nerb:Summary>" + summaryText + "</Nerb:Summary>" + extra));
  WriteCatalogNode("<Nerb:PackageSummary GUID=\"" + guid + "\" PackageCode=\"" + code + "\">" + summaryChildren +
                   "</Nerb:PackageSummary>");
}

std::string LibraryFixture::InstalledPackage(const std::string& name, const std::string& code,
                                             const std::string& mode, std::vector<TestMember> members) {
  members.push_back({"layout.xml", "<Nerb:PackageLayout xmlns:Nerb=\"urn:schemas-corvane:nerb\"><Nerb:PageTree>"
                                   "<Nerb:PageNode FileName=\"p1.xml\"/></Nerb:PageTree></Nerb:PackageLayout>"});
  const std::string folder = MakePackage(name, std::move(members));
  store::testing::WriteBytes(folder + "/cml.xml",
                             "<NerbPackageConfiguration PackageCode=\"" + code + "\" Mode=\"" + mode + "\"/>");
  return folder;
}

com::ComPtr<CrateshelfAccess> LibraryFixture::MakeLibrary() {
  m_library = com::MakeObject<CrateshelfAccess>(com::ComPtr<IListreader>(m_gated.Get()), m_packages);
  SetSharedCrateshelf(m_library);
  return m_library;
}

std::vector<std::string> Strings(IStringList* list) {
  std::vector<std::string> texts;
  // Starts from the beginning wherever an earlier reader left the list.
  list->Reset();
  LONG more = FALSE;
  while (SUCCEEDED(list->MoreAvailable(&more)) && more) {
    OwnedBstr item;
    list->CurrentItem(item.Put());
    texts.push_back(Utf8(item.Text()));
    list->Next();
  }
  return texts;
}

com::ComPtr<IStringList> ListOf(const std::vector<std::string>& texts) {
  com::ComPtr<StringList> list = com::MakeObject<StringList>();
  for (const std::string& text : texts) {
    list->Append(com::FromUtf8(text));
  }
  return com::ComPtr<IStringList>(list.Get());
}

} // namespace library::testing
