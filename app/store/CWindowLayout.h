#pragma once
// Window layouts: a named snapshot of the main window's placement and of the windows of the
// open plug-ins, kept as the list "Window Layout" of the system store.

#include "app/store/CStoreItem.h"
#include "platform/com/Guid.h"
#include "pluginhost/PluginTableInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

/// One plug-in window of a layout: the plug-in's class id and its window's placement.
struct LayoutWindowRecord {
  GUID clsid{};
  pluginpages::WindowPlacement placement;
  friend bool operator==(const LayoutWindowRecord&, const LayoutWindowRecord&) = default;
};

/// Stream: name, the 44-byte main placement, the record count as a framework count, then
/// 60 bytes per record (class id, then its 44-byte placement).
class CWindowLayout final : public CStoreItem {
 public:
  std::string name;
  pluginpages::WindowPlacement mainPlacement;
  std::vector<LayoutWindowRecord> windows;

  /// Reading bounds the record count by the bytes left and replaces the layout only when the
  /// whole stream was read.
  void Serialize(CArchive& ar) override;
};

/// The owning, ordered list of layouts (the order of the Window menu).
struct CWindowLayoutList {
  static constexpr const wchar_t* kName = L"Window Layout";
  std::vector<std::unique_ptr<CWindowLayout>> layouts;
  /// Empties the list and reads `storage` (null: nothing); the result of the read.
  bool Load(IStorage* storage);
};

/// Writes or reads a 44-byte placement record.
void SerializePlacement(CArchive& ar, pluginpages::WindowPlacement& placement);

} // namespace app
