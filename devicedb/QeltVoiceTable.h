#pragma once
// IQeltVoiceTable: the custom voice database's tables, and the records exchanged with the
// external voice plug-in databases it can merge. The database manager calls GetDatabaseInfo,
// GetPluginDatabaseInfo and CreatePluginDatabases on a custom database that answers it.

#include "devicedb/VoiceTableTypes.h"
#include "platform/com/Unknown.h"
#include "platform/sys/Icon.h"

namespace devicedb {

/// The information block of one voice plug-in database. Whoever receives it owns the name,
/// the two pictures, the strings and the string array.
struct PluginDatabaseInfo {
  BYTE reserved[3];
  OLECHAR* name;      ///< task memory
  HICON pictures[2];  ///< freed with DestroyIcon
  OLECHAR** strings;  ///< task-memory array of task-memory strings
  BYTE stringCount;
};

/// One range of an external plug-in's voice tree (three levels).
struct VoiceRange {
  BYTE low, high;
  const char* name;
  VoiceRange* children;
  BYTE countOrValue;  ///< the number of children, or on a record without children a value
};

} // namespace devicedb

struct IQeltVoiceTable : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{762F9F0A-2CCB-458F-B4CC-A1A245513901}");
  virtual HRESULT GetDatabaseInfo(devicedb::VoiceDatabaseInfo* info) = 0;
  virtual HRESULT GetParameterMap(const devicedb::ParameterBlock** table, DWORD* count) = 0;
  virtual HRESULT GetEffectTypeTable(DWORD block, const devicedb::EffectTypeRecord** table,
                                     DWORD* count) = 0;
  virtual HRESULT GetEffectCategoryName(DWORD index, OLECHAR** name) = 0;
  virtual HRESULT GetDrumKitTable(const devicedb::KitRecord** table, DWORD* count) = 0;
  virtual HRESULT GetPluginDatabaseInfo(devicedb::PluginDatabaseInfo** array, DWORD* count) = 0;
  virtual HRESULT QueryOption(DWORD option, DWORD* value) = 0;
  virtual HRESULT GetParameterGroupTable(const devicedb::ParameterGroup** table,
                                         DWORD* count) = 0;
  virtual HRESULT ResolveVoicePatch(BYTE msb, BYTE* lsb, BYTE program) = 0;
  virtual HRESULT FindDrumKit(BYTE msb, BYTE* lsb, BYTE* program) = 0;
  virtual HRESULT Reserved(DWORD, DWORD, DWORD) = 0;
  virtual HRESULT ValidateEffectType(DWORD block, BYTE* msb, BYTE* lsb) = 0;
  virtual HRESULT CreatePluginDatabases(const LONG* indices, DWORD count) = 0;

 protected:
  ~IQeltVoiceTable() = default;
};
