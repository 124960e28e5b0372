#pragma once
// CDMDoc: the device database manager. It lists the devices of the device folders beside its
// module and the devices of every registered custom database, answers IDeviceDatabase for the
// folder devices from their ini files (read afresh on every request), forwards every request
// about a custom device to the database that owns it, and holds the current device and value
// that its pages show and change.
//
// Thread: the creating client's UI thread; the document takes no locks (its pages take its
// page lock around their windows).

#include "devicedb/DeviceDatabase.h"
#include "devicedb/DocumentViews.h"
#include "devicedb/ItemValues.h"
#include "devicedb/rigbook/ControllerIniReader.h"
#include "devicedb/rigbook/CustomDatabaseManager.h"
#include "devicedb/rigbook/DeviceFolderReader.h"
#include "devicedb/rigbook/PatchIniReader.h"
#include "devicedb/rigbook/SysexTemplateIniReader.h"
#include "platform/com/ComObject.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace devicedb {

/// The page class ids of the manager.
inline constexpr CLSID CLSID_DMDeviceListPage =
    com::GuidLiteral("{75D504C2-BC9C-43FB-B174-4B2D6686C114}");
inline constexpr CLSID CLSID_DMVoiceListPage =
    com::GuidLiteral("{D6954EED-4CEF-49DA-BAF8-D2399A435BEF}");
inline constexpr CLSID CLSID_DMControllerListPage =
    com::GuidLiteral("{8CCD8AC8-A38C-4ACC-A18C-0BCBA1B9D4C9}");
inline constexpr CLSID CLSID_DMSysexTemplateListPage =
    com::GuidLiteral("{DC8DE513-8621-44DA-A499-9652477D5C47}");

class CDMDoc final : public com::ComObject<IDeviceDatabase, IDatabaseSelf>,
                     public ViewedDocument {
 public:
  /// A manager whose device folders and icon libraries lie in `moduleFolder`.
  explicit CDMDoc(std::string moduleFolder);

  // IDeviceDatabase
  HRESULT Initialize(IUnknown* site) override;
  HRESULT Terminate() override;
  HRESULT GetItemInfo(DatabaseItem* item) override;
  HRESULT GetItemPage(DatabaseItem* item, CLSID* page, IUnknown** object) override;
  HRESULT SelectItem(DatabaseItem* item) override;
  HRESULT GetItemText(DatabaseItem* item) override;
  HRESULT EnumChildren(DatabaseItem* item, IDatabaseItemList** list) override;
  // IDatabaseSelf
  HRESULT GetSelf(void** self) override;

  // ---- What the pages call (current device; files read afresh) -----------------------------
  /// The name of the current device, "" when currentId names none.
  std::string GetCurrentDeviceName() const;
  /// The entries at select level 0..2 for `patch`; false when not loaded or no Patch.ini.
  bool ListVoiceLevel(int level, const ItemValue& patch, std::vector<SectionEntry>& out) const;
  /// The patch bytes in the current device's select order.
  std::vector<std::uint8_t> GetSelectBytes(const ItemValue& patch) const;
  /// `patch` with `number` stored at the byte that `level` selects.
  ItemValue SetSelectByte(int level, const ItemValue& patch, std::uint8_t number) const;
  /// The current device's controllers; false when it has no Controller.ini.
  bool ListControllers(std::vector<ControllerEntry>& out) const;
  /// The current device's template tree; false when it has no SysexTemplate.ini.
  bool LoadTemplates(TemplateNode& root) const;
  /// currentValue becomes a deep copy of `value`.
  void SetCurrentValue(const ItemValue& value) { m_currentValue.Set(value); }
  const ItemValue& CurrentItemValue() const { return m_currentValue.Get(); }
  const GUID& CurrentId() const { return m_currentId; }
  /// The device page's choice: `id` becomes the current device.
  void SetCurrentDevice(const GUID& id) { m_currentId = id; }

  /// The devices in list order (folder devices, then custom ones).
  const std::vector<DeviceEntry>& Devices() const { return m_devices; }


 private:
  ~CDMDoc() override;

  const DeviceEntry* FindDevice(const GUID& id) const;
  /// The database that owns a custom device, or E_FAIL.
  HRESULT CustomDatabase(const DeviceEntry& device, com::ComPtr<IDeviceDatabase>& database);
  std::optional<std::string> DeviceFile(const GUID& id, const std::string& fileName) const;

  HRESULT DescribePatch(const DeviceEntry& device, DatabaseItem& item) const;
  HRESULT DescribeController(const DeviceEntry& device, DatabaseItem& item) const;
  HRESULT DescribeSysex(const DeviceEntry& device, DatabaseItem& item) const;
  HRESULT ListDevices(const GUID& id, IDatabaseItemList** list) const;
  HRESULT ListDeviceControllers(const GUID& id, IDatabaseItemList** list);

  std::string m_moduleFolder;
  com::ComPtr<IUnknown> m_site;
  std::vector<DeviceEntry> m_devices;
  std::unique_ptr<CustomDatabaseManager> m_customDatabases;
  bool m_loaded = false;
  GUID m_currentId{};
  CurrentValue m_currentValue;
};

} // namespace devicedb
