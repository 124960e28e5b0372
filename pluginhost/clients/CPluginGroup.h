#pragma once
// CPluginGroup: a small player-side host of its own for the plug-ins registered under one
// registry key. It lists them as registered items, connects a new item for each request,
// offers the connected plug-ins an event output and the two sink connection points, and keeps
// each plug-in's last state with its registered item, so that the next connection restores it.
//
// The group is the client object its plug-ins are connected with: an interface it is asked
// for goes to its owner's lookup first (the owner answers the song's interfaces), then to its
// own (IUnknown, IMPAsyncOutput, IConnectionPointContainer). Its reference count only counts;
// the owner deletes it, which disconnects every connected item.

#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "pluginhost/clients/CPluginItem.h"

#include <atomic>
#include <string>

namespace pluginclients {

/// What a group asks of the object that created it.
class IPluginGroupOwner {
 public:
  virtual ~IPluginGroupOwner() = default;
  /// The owner's answer to a plug-in's interface request; E_NOINTERFACE to let the group answer.
  virtual HRESULT QueryOwnerInterface(REFIID iid, void** object) = 0;
  /// An event a plug-in sends; the result goes back to the plug-in.
  virtual HRESULT OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) = 0;
};

class CPluginGroup final : public com::ConnectionPointContainerImpl, public IMPAsyncOutput {
 public:
  /// A group of `owner` (may be null: then events are refused).
  explicit CPluginGroup(IPluginGroupOwner* owner);
  /// Removes the connected items (their windows first), then the registered ones.
  ~CPluginGroup();
  CPluginGroup(const CPluginGroup&) = delete;
  CPluginGroup& operator=(const CPluginGroup&) = delete;

  // ---- IUnknown, IMPAsyncOutput -------------------------------------------------------------
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override { return --m_refs; }
  /// Hands the event to the owner; E_FAIL without one.
  HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) override;
  IUnknown* GetUnknown() { return static_cast<IMPAsyncOutput*>(this); }

  // ---- Items --------------------------------------------------------------------------------
  /// Adds a registered item for every subkey of HKEY_LOCAL_MACHINE\`key`; nothing when the key
  /// cannot be opened. [UI thread]
  void LoadFromRegistry(const std::string& key);
  /// A registered item for `clsid` listed under `key` (not yet in a list), or null when the
  /// class has no display name or no folder. Type is 2 when the value is missing.
  std::unique_ptr<CPluginItem> CreateItem(const std::string& clsid, const std::string& key) const;
  /// Connects a new item made from `registered` and restores the registered item's saved
  /// state into it; the connected item, or null on any failure (nothing kept).
  CPluginItem* ConnectItem(const CPluginItem& registered, DWORD classContext,
                           _MPINITIALISE_MODE mode);
  /// The same for the first registered item whose class identifier text matches `clsid`
  /// ignoring letter case; null when there is none.
  CPluginItem* ConnectByClsid(const std::string& clsid, _MPINITIALISE_MODE mode);
  /// Saves a changed plug-in's state with its registered item (the same class identifier
  /// text). True when nothing had to be saved or it was saved; false (the registered item's
  /// state dropped) when saving failed.
  bool SavePluginState(const CPluginItem& connected);

  CPluginItemList& Registered() { return m_registered; }
  CPluginItemList& Connected() { return m_connected; }

  // ---- Delivery -----------------------------------------------------------------------------
  /// Calls MPNotify of every advised notification sink in order.
  void FireNotify(tagMPMSG* message);
  /// Calls MPOnTime of every advised time sink with `position` widened with its sign.
  void FireTime(LONG position);

 private:
  CPluginItemList m_registered;
  CPluginItemList m_connected;
  IPluginGroupOwner* m_owner;
  com::ConnectionPoint<IMPNotificationSink> m_notify{*this};
  com::ConnectionPoint<IMPTimeSink> m_time{*this};
  std::atomic<ULONG> m_refs{0};
};

} // namespace pluginclients
