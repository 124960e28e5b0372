#pragma once
// CPluginItem: one plug-in of a plug-in group, either a registered item (what the registry
// says of it, and the state it saved last) or a connected item (a live plug-in made from a
// registered one). CPluginItemList: the group's lists of items, which own them.

#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "platform/sys/CriticalSection.h"
#include "player/PlayerContract.h"

#include <memory>
#include <string>
#include <vector>

namespace pluginclients {

/// Queue flags a group hands to its plug-ins: every stage but offline, or offline only.
inline constexpr DWORD kGroupQueueFlagsPlay = 85;
inline constexpr DWORD kGroupQueueFlagsOffline = 128;
/// The Type of a plug-in registered without one.
inline constexpr DWORD kDefaultItemType = 2;

/// A window that shows a connected item; destroying the object destroys the window.
class ItemWindow {
 public:
  virtual ~ItemWindow() = default;
};

class CPluginItem {
 public:
  CPluginItem() = default;
  /// Releases the processing interface, disconnects and releases the plug-in, then the saved
  /// state.
  ~CPluginItem();
  CPluginItem(const CPluginItem&) = delete;
  CPluginItem& operator=(const CPluginItem&) = delete;

  /// Creates the plug-in of `clsid` in `classContext` and connects it with `client` and
  /// `output` in `mode` (queue flags 128 offline, else 85), then agrees on a time format
  /// (music time when offered, else reference time). False on any failure. [UI thread]
  bool Create(IUnknown* client, IMPAsyncOutput* output, DWORD classContext,
              _MPINITIALISE_MODE mode);

  std::string clsid;        ///< class identifier text in braces
  std::string displayName;  ///< from the class registration
  std::string folder;       ///< HelpDir, or the folder of the server file
  DWORD listIndex = 0;      ///< registered items that existed when it was made
  DWORD type = kDefaultItemType;
  std::unique_ptr<ItemWindow> window;
  com::ComPtr<IMPInitialise> plugin;
  com::ComPtr<IMPFormatSelect> processing;
  com::ComPtr<IStream> savedState;
  DWORD timeFormat = MPTIME_MUSIC;
  DWORD queueFlags = 0;

 private:
  bool NegotiateFormat();
};

class CPluginItemList {
 public:
  /// Adds at the tail; on lack of memory the item is deleted and null returned.
  CPluginItem* AddTail(std::unique_ptr<CPluginItem> item);
  /// Removes `item` (its window first) and deletes it; false when it is not listed.
  bool Remove(CPluginItem* item);
  /// Removes every item, each window first.
  void RemoveAll();
  /// The items as they are now.
  std::vector<CPluginItem*> Items() const;
  std::size_t Count() const;

 private:
  mutable sys::CriticalSection m_section;
  std::vector<std::unique_ptr<CPluginItem>> m_items;
};

} // namespace pluginclients
