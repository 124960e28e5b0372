/*
 * Answers requests about devices by finding the id in one device list, then reading that device's
 * ini files or handing the request to the custom database that owns it. Initialize must run first,
 * because it builds both the list and the manager of custom databases. For folder devices the
 * answer goes into the caller's DatabaseItem, and S_DBITEM_GENERATED in place of S_OK says that
 * the name was built from the numbers because the files gave none. The current id and value are
 * shared state: SelectItem stores them, GetItemText reads them back, and the page operations pick
 * their device by the current id.
 */
#include "devicedb/rigbook/CDMDoc.h"

#include "devicedb/CDMItemList.h"
#include "devicedb/CDatabaseItemPatch.h"
#include "devicedb/ControlChangeNames.h"
#include "devicedb/IconLibrary.h"
#include "devicedb/rigbook/SysexIniReader.h"
#include "platform/com/Border.h"
#include "platform/com/TaskMemory.h"

#include <algorithm>
#include <cstdlib>

namespace devicedb {

namespace {


// Bytes 0, 1 and 2 are MSB, LSB and program, the order PatchValue writes them back in. The
// initialisation goes by position, so it depends on the member order of PatchBytes.
PatchBytes PatchOf(const ItemValue& value) {
  return {value.data.bytes[0], value.data.bytes[1], value.data.bytes[2]};
}

// The result carries DBV_PATCH alone: other flags or a detail of the value that the bytes came
// from are not kept.
ItemValue PatchValue(const PatchBytes& patch) {
  ItemValue value;
  value.flags = DBV_PATCH;
  value.data.bytes[0] = patch.msb;
  value.data.bytes[1] = patch.lsb;
  value.data.bytes[2] = patch.program;
  return value;
}

/// A name with a comma holds an icon index after it; the name is cut before the comma.
std::optional<int> SplitIconIndex(std::string& name) {
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos) return std::nullopt;
  // The number is read before the resize cuts it off. "Piano,12" gives 12 and leaves "Piano";
  // "Piano," gives 0 and not nullopt, because atoi returns 0 when no digits follow.
  const int index = std::atoi(name.c_str() + comma + 1);
  name.resize(comma);
  return index;
}

// Control change wins over RPN when both flags are set, and whatever is left counts as NRPN.
// Callers therefore test kControllerFlags before they rely on the answer.
ControllerEntry::Type ControllerTypeOf(DWORD flags) {
  if (flags & DBV_CONTROL_CHANGE) return ControllerEntry::ControlChange;
  if (flags & DBV_RPN) return ControllerEntry::Rpn;
  return ControllerEntry::Nrpn;
}

constexpr DWORD kControllerFlags = DBV_CONTROL_CHANGE | DBV_RPN | DBV_NRPN;

} // namespace


CDMDoc::CDMDoc(std::string moduleFolder) : m_moduleFolder(std::move(moduleFolder)) {}

// Ends the custom databases even when the client never called Terminate. After a Terminate this
// finds an empty list and does nothing; without Initialize the pointer is still null.
CDMDoc::~CDMDoc() {
  if (m_customDatabases) m_customDatabases->ReleaseAll();
}

// No reference is added, so the pointer is good only while the caller holds the document through
// some interface. It is the address of the CDMDoc itself and must be cast back to exactly that
// type.
HRESULT CDMDoc::GetSelf(void** self) {
  if (!self) return E_POINTER;
  *self = this;
  return S_OK;
}

HRESULT CDMDoc::Initialize(IUnknown* site) {
  return com::CallAtBorder([&] {
    m_site = com::ComPtr<IUnknown>(site);
    // A repeated call swaps the site but keeps the device list. Custom databases that already
    // exist keep the site they were initialised with.
    if (m_loaded) return S_OK;
    m_customDatabases = std::make_unique<CustomDatabaseManager>();
    // Folder devices go in first, and FindDevice takes the first match, so a folder device hides a
    // custom one with the same id.
    m_devices = DeviceFolderReader::ScanFolders(m_moduleFolder);
    for (DeviceEntry& device : CustomDatabaseManager::DiscoverDatabases())
      m_devices.push_back(std::move(device));
    // Set last, so a scan that ends in an exception leaves the flag false and the next Initialize
    // scans again.
    m_loaded = true;
    return S_OK;
  });
}

// The custom databases end while the site is still held. The device list and m_loaded stay, so
// after another Initialize the databases are created anew on demand.
HRESULT CDMDoc::Terminate() {
  if (m_customDatabases) m_customDatabases->ReleaseAll();
  m_site = nullptr;
  return S_OK;
}

// The result points into m_devices and holds only until that vector changes, which happens in
// Initialize. Null means an unknown id.
const DeviceEntry* CDMDoc::FindDevice(const GUID& id) const {
  const auto found = std::find_if(m_devices.begin(), m_devices.end(),
                                  [&](const DeviceEntry& d) { return d.id == id; });
  return found == m_devices.end() ? nullptr : &*found;
}

// The database is created on the first request and receives the site held at that moment. The
// caller gets its own reference.
HRESULT CDMDoc::CustomDatabase(const DeviceEntry& device,
                               com::ComPtr<IDeviceDatabase>& database) {
  if (!m_customDatabases) return E_FAIL;
  return m_customDatabases->GetInstance(device, m_site.Get(), database.Put());
}

// A folder device's source is the path of its Patch.ini, so that name needs no search and is
// returned without a check that the file exists; other files are looked for near it. A custom
// device keeps class id text in source, which is no path, hence nullopt.
std::optional<std::string> CDMDoc::DeviceFile(const GUID& id, const std::string& fileName) const {
  const DeviceEntry* device = FindDevice(id);
  if (!device || (device->kind & DBK_CUSTOM)) return std::nullopt;
  if (fileName == "Patch.ini") return device->source;
  return DeviceFolderReader::FindNearFile(device->source, fileName);
}

// ---- IDeviceDatabase --------------------------------------------------------------------------

HRESULT CDMDoc::GetItemInfo(DatabaseItem* item) {
  if (!item) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    const DeviceEntry* device = FindDevice(item->id);
    if (!device) return E_INVALIDARG;
    if (device->kind & DBK_CUSTOM) {
      com::ComPtr<IDeviceDatabase> database;
      if (FAILED(CustomDatabase(*device, database))) return E_FAIL;
      return database->GetItemInfo(item);
    }
    // Asks about the device itself: the value is ignored, and the request kind is replaced by the
    // device's own kind.
    if (item->kind & DBK_DESCRIBE) {
      if (FAILED(SetItemNameFromLegacy(&item->name, device->name))) return E_OUTOFMEMORY;
      item->kind = device->kind;
      return S_OK;
    }
    if (!m_loaded) return E_FAIL;
    // The flags are tested in a fixed order, so a value with several of them is described as the
    // first that matches: patch, controller, then SysEx.
    const DWORD flags = item->value.flags;
    if (flags & DBV_PATCH) return DescribePatch(*device, *item);
    if (flags & kControllerFlags) return DescribeController(*device, *item);
    if (flags & DBV_SYSEX) return DescribeSysex(*device, *item);
    return E_INVALIDARG;
  });
}

// Looks the name up by drum key or by voice, and falls back to a text made of the numbers. Bytes
// 0, 1 and 5 without a name give "Patch (MSB:0,LSB:1,PC:5)" and S_DBITEM_GENERATED.
HRESULT CDMDoc::DescribePatch(const DeviceEntry& device, DatabaseItem& item) const {
  const PatchIniReader patch(IniSource::Load(device.source));
  const PatchBytes bytes = PatchOf(item.value);
  const bool drum = (item.kind & DBK_DRUM) != 0;
  HRESULT result = S_OK;
  std::string name = drum ? patch.DrumKeyName(bytes, item.drumKey)
                          : patch.ResolveVoiceSection(bytes);
  if (name.empty()) {
    name = drum ? FormatText("No Drum Key: %d", static_cast<int>(item.drumKey))
                : FormatText("Patch (MSB:%d,LSB:%d,PC:%d)", bytes.msb, bytes.lsb, bytes.program);
    result = S_DBITEM_GENERATED;
  }
  // Only a name from the files can carry an icon index; generated names hold commas of their own.
  const std::optional<int> iconIndex =
      result == S_OK ? SplitIconIndex(name) : std::optional<int>();
  // The index has been cut from the name by now whether or not the caller wants an icon; the
  // library is opened only for DBK_ICON. Drum keys and patches have separate libraries, so an
  // index means nothing without knowing which one applies.
  if (iconIndex && (item.kind & DBK_ICON)) {
    const std::string library =
        m_moduleFolder + (drum ? "/DMDrumIcon.lib" : "/DMPatchIcon.lib");
    item.icon = LoadLibraryIcon(library, *iconIndex);
  }
  if (FAILED(SetItemNameFromLegacy(&item.name, name))) return E_OUTOFMEMORY;
  return result;
}

// A device without Controller.ini is read through an empty source, so the lookup finds nothing and
// the generated name is used. For a control change only d0 counts; for example, an RPN with bytes
// 0 and 1 becomes "RPN (MSB:0,LSB:1)".
HRESULT CDMDoc::DescribeController(const DeviceEntry& device, DatabaseItem& item) const {
  const std::optional<std::string> path =
      DeviceFolderReader::FindNearFile(device.source, "Controller.ini");
  const ControllerIniReader reader(path ? IniSource::Load(*path) : IniSource());
  const ControllerEntry::Type type = ControllerTypeOf(item.value.flags);
  const std::uint8_t d0 = item.value.data.bytes[0];
  const std::uint8_t d1 = item.value.data.bytes[1];
  std::string name = reader.Name(type, d0, d1);
  HRESULT result = S_OK;
  if (name.empty()) {
    result = S_DBITEM_GENERATED;
    switch (type) {
      case ControllerEntry::ControlChange:
        name = FormatText("%s %d", ControlChangeName(d0), d0);
        break;
      case ControllerEntry::Rpn: name = FormatText("RPN (MSB:%d,LSB:%d)", d0, d1); break;
      case ControllerEntry::Nrpn: name = FormatText("NRPN (MSB:%d,LSB:%d)", d0, d1); break;
    }
  }
  if (FAILED(SetItemNameFromLegacy(&item.name, name))) return E_OUTOFMEMORY;
  return result;
}

HRESULT CDMDoc::DescribeSysex(const DeviceEntry& device, DatabaseItem& item) const {
  const std::string_view message = BufferBytes(item.value);
  const std::optional<std::string> path =
      DeviceFolderReader::FindNearFile(device.source, "Sysex.ini");
  std::string name = path ? SysexIniReader(IniSource::Load(*path)).Name(message) : "";
  HRESULT result = S_OK;
  if (name.empty()) {
    name = "SysEx:";
    // The unsigned loop variable matters: a signed char F0 would widen to a negative int and print
    // as FFFFFFF0. The bytes F0 7E F7 give "SysEx: F0 7E F7".
    for (unsigned char b : message) name += FormatText(" %02X", b);
    result = S_DBITEM_GENERATED;
  }
  if (FAILED(SetItemNameFromLegacy(&item.name, name))) return E_OUTOFMEMORY;
  return result;
}

HRESULT CDMDoc::GetItemPage(DatabaseItem* item, CLSID* page, IUnknown** object) {
  if (!item || !page || !object) return E_INVALIDARG;
  *object = nullptr;
  const DeviceEntry* device = FindDevice(item->id);
  if (!device) return E_INVALIDARG;
  if (device->kind & DBK_CUSTOM) {
    com::ComPtr<IDeviceDatabase> database;
    if (FAILED(CustomDatabase(*device, database))) return E_FAIL;
    return database->GetItemPage(item, page, object);
  }
  // Here the kind is compared as a whole, while the other methods test single bits, so a kind with
  // an additional bit set gets E_INVALIDARG.
  switch (item->kind) {
    case DBK_DEVICE: *page = CLSID_DMDeviceListPage; break;
    case DBK_VOICES: *page = CLSID_DMVoiceListPage; break;
    case DBK_CONTROLLERS: *page = CLSID_DMControllerListPage; break;
    case DBK_SYSEX_TEMPLATES: *page = CLSID_DMSysexTemplateListPage; break;
    default: return E_INVALIDARG;
  }
  // The page receives this document as its object and can reach the CDMDoc through GetSelf.
  if (FAILED(QueryInterface(IDatabaseSelf::kIid, reinterpret_cast<void**>(object))))
    return E_FAIL;
  // Changed only after the page and object are settled, so a refused request leaves the current
  // device as it was.
  m_currentId = item->id;
  return S_OK;
}

HRESULT CDMDoc::SelectItem(DatabaseItem* item) {
  if (!item) return E_INVALIDARG;
  const DeviceEntry* device = FindDevice(item->id);
  if (!device) return E_INVALIDARG;
  // A custom device's selection goes wholly to its database; the current id and value here do not
  // change.
  if (device->kind & DBK_CUSTOM) {
    com::ComPtr<IDeviceDatabase> database;
    if (FAILED(CustomDatabase(*device, database))) return E_FAIL;
    return database->SelectItem(item);
  }
  // Stored before the views are told, so that they find the new device when they refresh. Choosing
  // a device leaves the current value alone.
  m_currentId = item->id;
  if (item->kind & DBK_DEVICE) {
    UpdateViews(kHintDevice);
    return S_OK;
  }
  m_currentValue.Set(item->value);
  // These tests are independent: a kind with several bits notifies several groups of views.
  if (item->kind & DBK_VOICES) UpdateViews(kHintVoice);
  if (item->kind & DBK_CONTROLLERS) UpdateViews(kHintController);
  if (item->kind & DBK_SYSEX_TEMPLATES) UpdateViews(kHintSysex);
  return S_OK;
}

HRESULT CDMDoc::GetItemText(DatabaseItem* item) {
  if (!item) return E_INVALIDARG;
  return com::CallAtBorder([&]() -> HRESULT {
    const ItemValue& current = m_currentValue.Get();
    item->value = ItemValue{};
    item->value.flags = current.flags;
    // For this kind the id is output and receives the current device. The kinds below need the id
    // as input.
    if (item->kind & DBK_DEVICE) {
      const DeviceEntry* device = FindDevice(m_currentId);
      if (!device) return E_INVALIDARG;
      item->id = m_currentId;
      item->kind = device->kind;
      return S_OK;
    }
    const DeviceEntry* device = FindDevice(item->id);
    if (!device) return E_INVALIDARG;
    if (device->kind & DBK_CUSTOM) {
      com::ComPtr<IDeviceDatabase> database;
      if (FAILED(CustomDatabase(*device, database))) return E_FAIL;
      return database->GetItemText(item);
    }
    if (item->kind & DBK_VOICES) {
      // The kind asked for must match what was last stored: a current controller value cannot
      // answer a request for a voice. The controller and SysEx branches keep the same rule.
      if (!(current.flags & DBV_PATCH)) return E_FAIL;
      std::copy_n(current.data.bytes, 3, item->value.data.bytes);
      return m_loaded ? DescribePatch(*device, *item) : E_FAIL;
    }
    if (item->kind & DBK_CONTROLLERS) {
      if (!(current.flags & kControllerFlags)) return E_FAIL;
      std::copy_n(current.data.bytes, 4, item->value.data.bytes);
      return m_loaded ? DescribeController(*device, *item) : E_FAIL;
    }
    if (item->kind & DBK_SYSEX_TEMPLATES) {
      if (!(current.flags & DBV_SYSEX)) return E_FAIL;
      // The caller gets its own copy of the message bytes, and no name is made.
      return SetItemBuffer(item->value, m_currentValue.Bytes());
    }
    return E_INVALIDARG;
  });
}

HRESULT CDMDoc::EnumChildren(DatabaseItem* item, IDatabaseItemList** list) {
  if (!item || !list) return E_INVALIDARG;
  *list = nullptr;
  return com::CallAtBorder([&]() -> HRESULT {
    // Handled before any lookup, because GUID_NULL is a valid id here and names no single device.
    if (item->kind & DBK_DEVICE) return ListDevices(item->id, list);
    if (!(item->kind & DBK_CONTROLLERS)) return E_INVALIDARG;
    const DeviceEntry* device = FindDevice(item->id);
    if (!device) return E_INVALIDARG;
    if (device->kind & DBK_CUSTOM) {
      com::ComPtr<IDeviceDatabase> database;
      if (FAILED(CustomDatabase(*device, database))) return E_FAIL;
      return database->EnumChildren(item, list);
    }
    return ListDeviceControllers(item->id, list);
  });
}

// GUID_NULL lists all devices, another id just the matching ones. An unknown id gives an empty
// list and S_OK, not an error.
HRESULT CDMDoc::ListDevices(const GUID& id, IDatabaseItemList** list) const {
  com::ComPtr<CDMItemList> items = com::MakeObject<CDMItemList>();
  for (const DeviceEntry& device : m_devices) {
    if (id != GUID_NULL && device.id != id) continue;
    DatabaseItem record;
    record.id = device.id;
    record.kind = device.kind;
    if (FAILED(SetItemNameFromLegacy(&record.name, device.name))) return E_OUTOFMEMORY;
    if (!device.category.empty()) {
      record.value.flags = DBV_TEXT;
      // A category is marked by a leading byte 1, so "Synth" is stored as six bytes. Without a
      // category the value keeps its default flags.
      const std::string text = "\x01" + device.category;
      if (FAILED(SetItemBuffer(record.value, text))) {
        // The record does not reach the list on this path, so the name allocated above must be
        // freed here.
        CoTaskMemFree(record.name);
        return E_OUTOFMEMORY;
      }
    }
    items->Append(record);
  }
  *list = items.Detach();
  return S_OK;
}

HRESULT CDMDoc::ListDeviceControllers(const GUID& id, IDatabaseItemList** list) {
  // The pages' operations act on the current device: it stands for this device meanwhile.
  const GUID saved = m_currentId;
  m_currentId = id;
  std::vector<ControllerEntry> entries;
  // The result is not needed: without a Controller.ini the entries stay empty and the caller gets
  // an empty list with S_OK.
  ListControllers(entries);
  m_currentId = saved;
  com::ComPtr<CDMItemList> items = com::MakeObject<CDMItemList>();
  for (const ControllerEntry& entry : entries) {
    DatabaseItem record;
    switch (entry.type) {
      case ControllerEntry::ControlChange: record.value.flags = DBV_CONTROL_CHANGE; break;
      case ControllerEntry::Rpn: record.value.flags = DBV_RPN; break;
      case ControllerEntry::Nrpn: record.value.flags = DBV_NRPN; break;
    }
    record.value.data.bytes[0] = entry.number;
    // For an NRPN entry that covers a whole MSB this byte is 255.
    record.value.data.bytes[1] = entry.lsb;
    if (FAILED(SetItemNameFromLegacy(&record.name, entry.name))) return E_OUTOFMEMORY;
    // Control changes have no range in the file, so only RPN and NRPN records carry a detail.
    if (entry.type != ControllerEntry::ControlChange)
      record.value.detail =
          NewItemPatch(entry.rangeMin, entry.rangeMax, entry.defVal, entry.useDataLsb != 0);
    items->Append(record);
  }
  *list = items.Detach();
  return S_OK;
}

// ---- Page operations --------------------------------------------------------------------------

std::string CDMDoc::GetCurrentDeviceName() const {
  const DeviceEntry* device = FindDevice(m_currentId);
  return device ? device->name : std::string();
}

bool CDMDoc::ListVoiceLevel(int level, const ItemValue& patch,
                            std::vector<SectionEntry>& out) const {
  if (!m_loaded) return false;
  const std::optional<std::string> path = DeviceFile(m_currentId, "Patch.ini");
  if (!path) return false;
  IniSource source = IniSource::Load(*path);
  // DeviceFile does not check that Patch.ini exists, so the loaded source is asked. On each false
  // return `out` is untouched.
  if (!source.Exists()) return false;
  out = PatchIniReader(std::move(source)).ListLevel(level, PatchOf(patch));
  return true;
}

// Without a Patch.ini this still answers, working from an empty source, so callers see no failure.
std::vector<std::uint8_t> CDMDoc::GetSelectBytes(const ItemValue& patch) const {
  const std::optional<std::string> path = DeviceFile(m_currentId, "Patch.ini");
  return PatchIniReader(path ? IniSource::Load(*path) : IniSource()).SelectBytes(PatchOf(patch));
}

// Returns a changed copy and leaves the current value alone; a caller that wants to keep it must
// pass it to SetCurrentValue.
ItemValue CDMDoc::SetSelectByte(int level, const ItemValue& patch, std::uint8_t number) const {
  const std::optional<std::string> path = DeviceFile(m_currentId, "Patch.ini");
  const PatchIniReader reader(path ? IniSource::Load(*path) : IniSource());
  return PatchValue(reader.SetSelectByte(level, PatchOf(patch), number));
}

// On success the old contents of `out` are replaced, not added to; on false they stay.
bool CDMDoc::ListControllers(std::vector<ControllerEntry>& out) const {
  const std::optional<std::string> path = DeviceFile(m_currentId, "Controller.ini");
  if (!path) return false;
  out = ControllerIniReader(IniSource::Load(*path)).Entries();
  return true;
}

bool CDMDoc::LoadTemplates(TemplateNode& root) const {
  const std::optional<std::string> path = DeviceFile(m_currentId, "SysexTemplate.ini");
  if (!path) return false;
  root = SysexTemplateIniReader(IniSource::Load(*path)).Read();
  return true;
}

} // namespace devicedb
