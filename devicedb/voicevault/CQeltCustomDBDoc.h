#pragma once
// CQeltCustomDBDoc: the custom voice database of the built-in tone generator. It answers the
// item-tree contract for its one device (voices, kits, controllers and system exclusive
// messages named from its constant tables), holds the current item that its pages change, and
// exposes its tables through IQeltVoiceTable.
//
// Thread: the creating client's UI thread; the document takes no locks of its own.

#include "devicedb/DeviceDatabase.h"
#include "devicedb/ItemValues.h"
#include "devicedb/QeltVoiceTable.h"
#include "devicedb/DocumentViews.h"
#include "platform/com/ComObject.h"

#include <string>
#include <vector>
#include <algorithm>

namespace devicedb {

/// Voicevault's own IDatabaseSelf.
struct IVoicevaultSelf : IDatabaseSelfShape {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{20E35F80-5077-11D5-9A32-0090CC00AE80}");

 protected:
  ~IVoicevaultSelf() = default;
};

/// An external voice plug-in database (none belongs to this system).
struct IQeltPluginDatabase : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{77C811C0-7A15-11D5-9A32-0090CC00AE80}");
  virtual HRESULT GetInfo(PluginDatabaseInfo* info) = 0;
  virtual HRESULT GetVoiceRanges(VoiceRange** ranges, DWORD* second) = 0;
  virtual HRESULT GetRangeFlags(BYTE** flags, DWORD* count) = 0;

 protected:
  ~IQeltPluginDatabase() = default;
};

inline constexpr CLSID CLSID_QeltCustomDB =
    com::GuidLiteral("{8E7E02B1-F35C-4E7C-B5AF-B25B13D329CA}");
inline constexpr CLSID CLSID_VVVoiceListPage =
    com::GuidLiteral("{19A48DAE-E9EA-4780-A2C1-29F683D34ACE}");
inline constexpr CLSID CLSID_VVControllerListPage =
    com::GuidLiteral("{DD2782F1-1046-4ED6-9DE4-90912C68AEDE}");
inline constexpr CLSID CLSID_VVSysexTemplatePage =
    com::GuidLiteral("{488A6840-D183-45F2-9BC8-8FD5C966AB75}");
inline constexpr CLSID CLSID_VVSysexDataPage =
    com::GuidLiteral("{D22F4277-2AF2-4472-98B8-ECA1D4AEA811}");
inline constexpr CLSID CLSID_VVLetterPage =
    com::GuidLiteral("{98C20289-51D7-4805-9601-5EAED9C924BF}");
inline constexpr CLSID CLSID_VVBitmapPage =
    com::GuidLiteral("{7C91077B-E4C0-46F8-9FDF-7EF4C3437506}");
inline constexpr CLSID CLSID_VVPresetPage =
    com::GuidLiteral("{486F31BB-8859-4B15-9305-28D6C637CBB8}");

/// Kind bits of Voicevault's own items and requests.
inline constexpr DWORD kKindSysexData = 0x1000;
inline constexpr DWORD kKindPreset = 0x2000;
inline constexpr DWORD kKindByName = 0x20;

/// The database's description: name, category text and device id.
inline constexpr const char* kVoicevaultName = "ZOLM-QELTLITE";
inline constexpr const char* kVoicevaultCategory = "2:Soft Synthesizer";
inline constexpr const char* kVoicevaultDeviceId = "{16CF3150-90FF-418d-9320-0F6E0E394B21}";

/// The number before the colon of a category text ("2:Soft Synthesizer" gives 2); 8 without
/// a colon or for 255.
int CategoryNumber(const char* categoryText);

/// The icon group of a drum key's name (1 kick ... 7 percussion, 8 anything else).
int ClassifyDrumIcon(const std::string& name);

class CQeltCustomDBDoc final
    : public com::ComObject<IQeltVoiceTable, IDeviceDatabase, IVoicevaultSelf>,
      public ViewedDocument {
 public:
  CQeltCustomDBDoc() = default;

  // IDeviceDatabase
  HRESULT Initialize(IUnknown* site) override;
  HRESULT Terminate() override;
  HRESULT GetItemInfo(DatabaseItem* item) override;
  HRESULT GetItemPage(DatabaseItem* item, CLSID* page, IUnknown** object) override;
  HRESULT SelectItem(DatabaseItem* item) override;
  HRESULT GetItemText(DatabaseItem* item) override;
  HRESULT EnumChildren(DatabaseItem* item, IDatabaseItemList** list) override;
  // IVoicevaultSelf
  HRESULT GetSelf(void** self) override;
  // IQeltVoiceTable
  HRESULT GetDatabaseInfo(VoiceDatabaseInfo* info) override;
  HRESULT GetParameterMap(const ParameterBlock** table, DWORD* count) override;
  HRESULT GetEffectTypeTable(DWORD block, const EffectTypeRecord** table, DWORD* count) override;
  HRESULT GetEffectCategoryName(DWORD index, OLECHAR** name) override;
  HRESULT GetDrumKitTable(const KitRecord** table, DWORD* count) override;
  HRESULT GetPluginDatabaseInfo(PluginDatabaseInfo** array, DWORD* count) override;
  HRESULT QueryOption(DWORD option, DWORD* value) override;
  HRESULT GetParameterGroupTable(const ParameterGroup** table, DWORD* count) override;
  HRESULT ResolveVoicePatch(BYTE msb, BYTE* lsb, BYTE program) override;
  HRESULT FindDrumKit(BYTE msb, BYTE* lsb, BYTE* program) override;
  HRESULT Reserved(DWORD, DWORD, DWORD) override { return S_FALSE; }
  HRESULT ValidateEffectType(DWORD block, BYTE* msb, BYTE* lsb) override;
  HRESULT CreatePluginDatabases(const LONG* indices, DWORD count) override;

  /// The current item's value, as the pages change it.
  void SetCurrentItemData(const ItemValue& value) { m_currentValue.Set(value); }
  const ItemValue& CurrentItemValue() const { return m_currentValue.Get(); }
  const GUID& CurrentId() const { return m_currentId; }
  /// The record of the last system exclusive data item asked for its page.
  const DatabaseItem& PageItem() const { return m_pageItem; }
  /// Whether Initialize opened the tables (the pages' lists answer nothing before).
  bool TablesOpen() const { return m_tablesOpen; }
  /// The host's site (null before Initialize and after Terminate).
  IUnknown* Site() const { return m_site.Get(); }


 private:
  ~CQeltCustomDBDoc() override;

  HRESULT DescribePatchItem(DatabaseItem& item) const;
  HRESULT DescribeControllerItem(DatabaseItem& item) const;
  HRESULT DescribeSysexItem(DatabaseItem& item) const;
  void LoadPluginList();

  struct PluginRecord {
    CLSID clsid{};
    PluginDatabaseInfo info{};
  };

  com::ComPtr<IUnknown> m_site;
  bool m_tablesOpen = false;
  GUID m_currentId{};
  CurrentValue m_currentValue;
  DatabaseItem m_pageItem{};
  std::vector<PluginRecord> m_plugins;
};

/// The folder of the icon libraries: the folder of the first registered database manager's
/// module; "" when none is registered.
std::string FindIconLibraryFolder();

/// A picture of root icon resource `id` (1000 + category, 1008 for others).
HICON LoadGroupIcon(int id);

} // namespace devicedb
