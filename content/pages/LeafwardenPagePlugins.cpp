// What the manager serves the host's page plug-ins: the action codes of a component's
// configuration, the walk over component records, the page events; and the page plug-ins it
// loads itself: the tool components of the tools menu and the force-docked components.
#include "content/pages/CLeafwardenOb.h"

#include "content/navigation/BstrText.h"
#include "content/pages/ComponentCatalog.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/WideText.h"

#include <new>

namespace pages {

namespace {

using navigation::NewBstr;
using navigation::OwnedBstr;

/// HRESULT-typed truths of IPagePluginList.
constexpr HRESULT kNo = 0;
// Both values are success codes, as 1 equals S_FALSE. SUCCEEDED therefore cannot tell yes from no;
// callers have to compare the value itself.
constexpr HRESULT kYes = 1;

HRESULT Truth(bool yes) { return yes ? kYes : kNo; }

/// The iterator a handle address points at, or null.
CPagePluginIterator* IteratorOf(CPagePluginIterator** handle) { return handle ? *handle : nullptr; }

// The answer reads as "nothing found": kNo means that the value was filled in, kYes that the name
// is absent or an argument is null. On kYes the value is left untouched, so the caller must not
// free it on that account.
HRESULT FindName(CPagePluginIterator** handle, LPCOLESTR name, BSTR* value, bool first) {
  CPagePluginIterator* iterator = IteratorOf(handle);
  const ComponentRecord* record = iterator ? iterator->Current() : nullptr;
  if (!record || !name || !value) return kYes;
  const auto found = FindParameter(first ? record->parameters : record->secondParameters, com::ToUtf8(name));
  if (!found) return kYes;
  *value = NewBstr(*found);
  return kNo;
}

} // namespace

// ---- IPMLInfo ------------------------------------------------------------------------------

HRESULT CLeafwardenOb::GetPageInfo(GUID component, PageInfoList** block) {
  // Collects a component's action codes into a block that then belongs to the caller, who reads it
  // with GetInfoString and gives it back through FreePageInfo. On failure after the first check
  // the caller's pointer is null.
  if (!block) return E_POINTER;
  *block = nullptr;
  if (!m_navigationManager) return E_FAIL;
  com::ComPtr<schema::IXmlNode> configuration;
  if (FAILED(m_navigationManager->GetComponentConfiguration(OwnedBstr(ComponentGuidText(component)).Get(),
                                                             configuration.Put())) ||
      !configuration)
    return E_FAIL;
  // Allocation failure is turned into a result code here, so that it does not leave the method as
  // an exception.
  auto* list = new (std::nothrow) PageInfoList;
  if (!list) return E_OUTOFMEMORY;
  {
    // The configuration's node is read under its lock; the inner block releases it before the
    // result is handed out.
    const std::lock_guard lock(configuration->GetLock());
    list->strings = SupportedActionCodes(configuration->GetNode());
  }
  *block = list;
  return S_OK;
}

// Each call hands out one code and moves the block's position on. A block with three codes, read
// from its start, gives three times S_OK and then E_FAIL, which is how the caller learns that it
// is through.
HRESULT CLeafwardenOb::GetInfoString(PageInfoList* block, BSTR* text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  if (!block || block->next >= block->strings.size()) return E_FAIL;
  *text = NewBstr(block->strings[block->next++]);
  return S_OK;
}

// Deletes the block made by GetPageInfo; the pointer must not be used again.
HRESULT CLeafwardenOb::FreePageInfo(PageInfoList* block) {
  if (!block) return E_FAIL;
  delete block;
  return S_OK;
}

// ---- IPagePluginList -----------------------------------------------------------------------

HRESULT CLeafwardenOb::CreateIterator(CPagePluginIterator** iterator) {
  // The iterator walks m_pageComponents and belongs to the caller until DestroyIterator. The other
  // methods take the address of the caller's pointer and accept a null iterator in it.
  if (!iterator) return E_POINTER;
  *iterator = new (std::nothrow) CPagePluginIterator(m_pageComponents);
  return S_OK;
}

HRESULT CLeafwardenOb::DestroyIterator(CPagePluginIterator** iterator) {
  // Null is accepted at both levels, as deleting a null pointer does nothing. The caller's own
  // pointer is not reset and must not be passed in again.
  delete IteratorOf(iterator);
  return S_OK;
}

// Starts the parameter walks of the current record afresh: the cursors are reset on each call, so
// calling it in the middle of a walk begins again at the first entry. Every output may be null. At
// the end of the records it returns kYes and writes nothing.
HRESULT CLeafwardenOb::GetCurrent(CPagePluginIterator** handle, IUnknown** first, IUnknown** second,
                                  ParameterCursor** secondCursor, ParameterCursor** firstCursor) {
  CPagePluginIterator* iterator = IteratorOf(handle);
  if (!iterator || iterator->IsDone()) return kYes;
  iterator->ResetCursors();
  // The records' two object references are always null here.
  if (first) *first = nullptr;
  if (second) *second = nullptr;
  if (secondCursor) *secondCursor = iterator->SecondCursor();
  if (firstCursor) *firstCursor = iterator->FirstCursor();
  return kNo;
}

HRESULT CLeafwardenOb::MoveNext(CPagePluginIterator** handle) {
  CPagePluginIterator* iterator = IteratorOf(handle);
  // A null iterator answers kYes, the same as in IsDone, so a loop over it ends at once.
  return Truth(!iterator || iterator->MoveNext());
}

HRESULT CLeafwardenOb::IsDone(CPagePluginIterator** handle) {
  CPagePluginIterator* iterator = IteratorOf(handle);
  return Truth(!iterator || iterator->IsDone());
}

HRESULT CLeafwardenOb::IsCursorDone(CPagePluginIterator** handle, ParameterCursor* cursor) {
  CPagePluginIterator* iterator = IteratorOf(handle);
  const ParameterTable* table = iterator ? iterator->TableOf(cursor) : nullptr;
  // The cursor is looked into only after TableOf has found the table it belongs to; without a
  // table the walk counts as done.
  return Truth(!table || cursor->at == table->end());
}

HRESULT CLeafwardenOb::FindSecondName(CPagePluginIterator** iterator, LPCOLESTR name, BSTR* value) {
  return FindName(iterator, name, value, false);
}

HRESULT CLeafwardenOb::FindFirstName(CPagePluginIterator** iterator, LPCOLESTR name, BSTR* value) {
  return FindName(iterator, name, value, true);
}

// Reads the entry under the cursor and leaves the cursor where it is; NextEntry moves it. Both
// strings are new ones made for the caller.
HRESULT CLeafwardenOb::GetEntryStrings(CPagePluginIterator** handle, ParameterCursor** cursor, BSTR* name,
                                       BSTR* value) {
  if (!cursor || !name || !value) return E_POINTER;
  CPagePluginIterator* iterator = IteratorOf(handle);
  const ParameterTable* table = iterator ? iterator->TableOf(*cursor) : nullptr;
  // A cursor at its table's end stands on no entry.
  if (!table || (*cursor)->at == table->end()) return E_FAIL;
  *name = NewBstr((*cursor)->at->first);
  *value = NewBstr((*cursor)->at->second);
  return S_OK;
}

// Returns kYes once no entry is left. In a table of two entries the first call moves to the second
// and gives kNo, the next reaches the end and gives kYes. Further calls stay at the end, because
// the iterator is not advanced past it.
HRESULT CLeafwardenOb::NextEntry(CPagePluginIterator** handle, ParameterCursor** cursor) {
  CPagePluginIterator* iterator = IteratorOf(handle);
  const ParameterTable* table = iterator && cursor ? iterator->TableOf(*cursor) : nullptr;
  if (!table || (*cursor)->at == table->end()) return kYes;
  return Truth(++(*cursor)->at == table->end());
}

// ---- page events and page plug-ins ---------------------------------------------------------

HRESULT CLeafwardenOb::FirePagePluginListEvent(int code) {
  HRESULT result = S_OK;
  m_pagePluginEvents.Broadcast([&](IPagePluginListEventSink* sink) {
    // One sink that answers anything but S_OK makes the whole result E_FAIL, and a later S_OK does
    // not undo it.
    if (sink->OnPagePluginListEvent(code) != S_OK) result = E_FAIL;
  });
  return result;
}

// A component is usable when its class factory can be had in-process and the navigation manager
// holds a configuration for it. No instance of the component is created for this test.
bool CLeafwardenOb::IsComponentUsable(const CLSID& clsid, const std::string& guidText) const {
  com::ComPtr<IClassFactory> factory;
  if (FAILED(CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.PutVoid())) || !factory)
    return false;
  com::ComPtr<schema::IXmlNode> configuration;
  return m_navigationManager &&
         SUCCEEDED(m_navigationManager->GetComponentConfiguration(OwnedBstr(guidText).Get(), configuration.Put())) &&
         configuration;
}

void CLeafwardenOb::RefreshToolComponents() {
  // Cleared before the list is fetched, so a failure leaves no tools rather than outdated ones.
  m_toolComponents.clear();
  com::ComPtr<schema::IXmlNode> list;
  if (!m_navigationManager || FAILED(m_navigationManager->GetComponentList(list.Put())) || !list) return;
  const auto usable = [this](const CLSID& clsid, const std::string& guid) { return IsComponentUsable(clsid, guid); };
  const std::lock_guard lock(list->GetLock());
  m_toolComponents = SelectComponents(list->GetNode(), ComponentSelection::Tools, usable);
}

void CLeafwardenOb::OpenForceDockedComponents() {
  if (!HostPart<IPageObject>()) return;
  const std::vector<ComponentRecord> docked = ForceDockedComponents();
  for (std::size_t i = 0; i < docked.size(); ++i) LoadPagePlugin(docked, i);
}

std::vector<ComponentRecord> CLeafwardenOb::ForceDockedComponents() const {
  com::ComPtr<schema::IXmlNode> list;
  if (!m_navigationManager || FAILED(m_navigationManager->GetComponentList(list.Put())) || !list) return {};
  const auto usable = [this](const CLSID& clsid, const std::string& guid) { return IsComponentUsable(clsid, guid); };
  // Held until the selection is complete, since it reads the nodes of the shared list throughout.
  const std::lock_guard lock(list->GetLock());
  return SelectComponents(list->GetNode(), ComponentSelection::ForceDocked, usable);
}

void CLeafwardenOb::LoadPagePlugin(const std::vector<ComponentRecord>& records, std::size_t position) {
  const com::ComPtr<IPageObject> pages = HostPart<IPageObject>();
  if (!pages || position >= records.size()) return;
  // Lets the host read the record's parameters while it loads the plug-in. The iterator lives on
  // the stack and is gone when this method returns.
  CPagePluginIterator iterator(records, position);
  pages->LoadPagePlugin(records[position].clsid, &iterator, 0);
}

// With remove set, only the control matters; name and class id are not used.
HRESULT CLeafwardenOb::RegisterPagePlugin(IUnknown* control, bool remove, const std::string& name,
                                          const std::string& classId) {
  const com::ComPtr<IPagePluginManager> host = HostPart<IPagePluginManager>();
  if (!host) return E_FAIL;
  if (remove) return host->UnregisterPageControl(control);
  const navigation::OwnedBstr key = classId.empty() ? navigation::OwnedBstr() : navigation::OwnedBstr(classId);
  return host->RegisterPageControl(control, navigation::OwnedBstr(name).Get(), key.Get());
}

bool CLeafwardenOb::IsComponentOpen(const CLSID& clsid) const {
  const com::ComPtr<IPagePluginManager> host = HostPart<IPagePluginManager>();
  BOOL open = FALSE;
  // A missing host, a failed query or any value other than TRUE counts as not open.
  return host && SUCCEEDED(host->IsPagePluginOpen(clsid, &open)) && open == TRUE;
}

} // namespace pages
