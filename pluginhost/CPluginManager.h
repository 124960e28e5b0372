#pragma once
// CPluginManager: the player object that plug-ins connect to. The song document owns one and
// every track owns one for its own plug-ins. A manager creates and connects plug-ins from the
// application's enumerator entries, keeps them in its CPluginList, shows and closes their
// windows through the main frame, saves and restores them with the project, and delivers the
// song position (IMPTimeSink) and change messages (IMPNotificationSink) to every connected
// client. Clients also convert times through it (IMPTimeConvert).
//
// The manager's reference count only counts: its owner deletes it. All operations run on the
// user-interface thread, except FireTime, which the transport thread also calls.
//
// Archive form (Serialize): the entry count (16 bits below 0xFFFF, else 0xFFFF and 32 bits),
// then each entry as an archived CPluginTable object.

#include "platform/archive/CObject.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/ConnectionPointContainerImpl.h"
#include "platform/com/Storage.h"
#include "pluginhost/CNerbParams.h"
#include "pluginhost/CPluginList.h"

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

namespace song {
class CVelmoDoc;
}

namespace pluginhost {

namespace access {
class ManagerInterfaces;
}

/// The soft-synth host plug-in's class identifier text.
inline constexpr const char* kSoftSynthPluginClsid = "{F4EB6540-9973-45FB-B903-28F612A63B56}";

/// The mixer plug-in's class identifier text and the stream of its state in a project.
inline constexpr const char* kMixerPluginClsid = "{F4A32D01-0208-4A94-8078-8F8A590AB1DD}";
inline constexpr const wchar_t* kMixerStateStream = L"NerbMixer";

class CPluginManager : public CObject,
                       public com::ConnectionPointContainerImpl,
                       public IMPTimeConvert {
  DECLARE_SERIAL(CPluginManager)

 public:
  /// A manager without a document (a track made without one); its connection points work.
  CPluginManager();
  /// A manager of `document` with `identifier` (0 for the song's); the connection points
  /// work only when a document is given.
  CPluginManager(song::CVelmoDoc* document, DWORD identifier);
  /// Removes every entry first (their plug-ins disconnect), then the rest.
  ~CPluginManager() override;

  // ---- IUnknown, IConnectionPointContainer --------------------------------------------------
  /// Answers IUnknown, IConnectionPointContainer and, in this order, IMPSongData, IMPPorts,
  /// IMPParameters, IHostDevices, IHostQuery, IHostProxyFactory, IMixerHost, IHostActions,
  /// IHostMessage and IMPTimeConvert.
  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** enumerator) override;
  /// CONNECT_E_NOCONNECTION while the connection points are disabled.
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // ---- IMPTimeConvert (over the document's tempo and meter maps) ----------------------------
  HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext, LONGLONG* result,
                        _MPTIME_FORMAT to, DWORD toContext) override;
  HRESULT MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT format, DWORD context, DWORD* measure,
                          DWORD* beat, DWORD* tick) override;
  HRESULT MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time,
                          _MPTIME_FORMAT to, DWORD context) override;
  HRESULT MPGetResolution(_MPTIME_FORMAT format, DWORD* ticksPerQuarter) override;

  // ---- State --------------------------------------------------------------------------------
  /// The manager as the client object handed to plug-ins (no reference added).
  IUnknown* GetUnknown() { return static_cast<IConnectionPointContainer*>(this); }
  song::CVelmoDoc* Document() const { return m_document; }
  /// Binds the manager to a document (a track joining a song, a project being read).
  void SetDocument(song::CVelmoDoc* document) { m_document = document; }
  DWORD Identifier() const { return m_identifier; }
  CPluginList& Plugins() { return m_plugins; }
  const CPluginList& Plugins() const { return m_plugins; }
  CNerbParams& ProjectParameters() { return m_parameters; }
  /// Whether the manager is being destroyed: its plug-ins are being unloaded with the song, and
  /// nothing is left to tell of what they change. [UI thread]
  bool Closing() const { return m_closing; }
  /// The interfaces beside the connection points and the time conversion.
  access::ManagerInterfaces& Interfaces() { return *m_interfaces; }
  /// The song's audio input ports for the mixer: count 0 or 1 and a table (task memory: the
  /// table, its first name and its entries). E_FAIL for a null record or when memory runs
  /// out; S_OK with no table without a document or input port map.
  HRESULT GetPortTable(MPAUDIOPORTS* ports);

  // ---- Opening and closing ------------------------------------------------------------------
  /// Opens the enumerator entry with `listIndex`: a single-instance plug-in already held is
  /// activated instead; otherwise a new entry is connected (mode play), appended and, with
  /// `openWindow` and a main frame, shown. The entry's position, or null on any failure.
  POSITION OpenPlugin(DWORD listIndex, bool openWindow);
  /// The same for the first enumerator entry whose CLSID text is `clsid`; `atHead` adds the
  /// new entry at the head of the list.
  POSITION OpenPluginByClsid(std::string_view clsid, bool openWindow, bool atHead);
  /// Destroys the entry's window (a window-bound entry then goes with its frame) or removes and
  /// deletes the entry. False when the entry is not in the list.
  bool ClosePlugin(CPluginTable* entry);
  /// Brings the entry's window to the front, or shows it; false when not in the list or the
  /// window cannot be shown.
  bool ActivatePlugin(CPluginTable* entry);
  /// Destroys the window of an entry that is not window-bound; the entry stays connected.
  bool HidePluginWindow(CPluginTable* entry);
  /// Called by the plug-in frame while it is destroyed: clears the entry's window; a
  /// window-bound entry is removed and deleted and MPMSG_PLUGIN_EVENT (flags 4, value the
  /// entry's former place in the list, from 0) is broadcast through the document.
  void OnFrameDestroyed(CPluginTable* entry);

  // ---- Project ------------------------------------------------------------------------------
  /// Writes each entry's state into the stream `prefix`-n (n from 0) of `storage`. Always 0.
  int SaveStates(IStorage* storage, std::wstring_view prefix);
  /// Reads the streams `prefix`-n into the entries' saved states; a missing stream leaves
  /// that entry without state. Always 0.
  int LoadStates(IStorage* storage, std::wstring_view prefix);
  /// After a list was read: connects every entry (mode play), drops those that fail, hands
  /// each its saved state and takes the enumerator's list index for its class. Returns 1.
  int ReconnectAll();
  /// Shows the window of every entry that had one and restores its placement; a
  /// window-bound entry whose window cannot be shown is dropped. Returns 1.
  int ReopenWindows();
  /// Connects the plug-in with NativeType bit 0x4 (at the head) unless one is connected.
  HRESULT AttachAudioPlugins();
  /// Connects the plug-in with NativeType bit 0x10 (at the tail) unless one is listed.
  HRESULT LoadNativePlugins();
  /// The mixer interface of the first entry with NativeType bit 0x2 (no reference added).
  IAudioMixerProcess* GetMixer() const;
  /// With `save`: the project parameters, then the mixer state when the mixer is loaded. S_OK
  /// doing nothing otherwise.
  HRESULT SaveToStorage(IStorage* storage, bool save);
  /// The project parameters, then the mixer state when the mixer is loaded.
  HRESULT LoadFromStorage(IStorage* storage);
  /// The mixer plug-in's state in the stream "NerbMixer"; E_FAIL without the mixer plug-in.
  HRESULT SaveMixerState(IStorage* storage);
  /// Reads "NerbMixer" into the mixer plug-in's entry and hands it to the plug-in at once.
  HRESULT LoadMixerState(IStorage* storage);
  /// Stores or reads the list. Reading accepts only CPluginTable objects, never a reference
  /// to one read before; it appends the entries only when the whole list was read (throws
  /// CArchiveException otherwise, the list unchanged).
  void Serialize(CArchive& ar) override;

  // ---- Delivery -----------------------------------------------------------------------------
  /// Calls MPNotify on every notification sink in connection order; results ignored.
  void FireNotify(tagMPMSG* message);
  /// Calls MPOnTime with `position` (ticks, widened with its sign) on every time sink in
  /// connection order; results ignored. [UI thread, transport thread]
  void FireTime(LONG position);
  /// Hands a command line to the catalogue plug-in (one leading and one trailing double quote
  /// removed).
  void SendToCatalog(std::string_view text);

  // ---- Transport (CPluginManagerDrain.cpp) --------------------------------------------------
  /// The notes still sounding in the song's played-events queue become note-offs there.
  void DrainEventQueue();
  /// Sends the song's controller, program and like state in force before `tick` at `tick`.
  void SendChaseEvents(LONG tick);

  // ---- For the entries ----------------------------------------------------------------------
  /// The placement of the entry's live window from the main frame (unchanged without one).
  void ReadWindowPlacement(const CPluginTable& entry, WindowPlacement& placement) const;
  /// The song's per-plug-in connection object for a plug-in with the proxy capability, or
  /// null.
  com::ComPtr<IUnknown> CreateProxyClient(IUnknown* capability);
  /// Hands a connection object back to the song's audio engine.
  void ReleaseProxyClient(IUnknown* proxy);

 private:
  /// Copies `registered` into a new entry, connects it and adds it; null on failure.
  POSITION ConnectCopy(const CPluginTable& registered, bool atHead);
  /// Steps 2 to 6 of opening a registered plug-in.
  POSITION Open(const CPluginTable* registered, bool openWindow, bool atHead);
  HRESULT SaveEntryState(CPluginTable& entry, IStorage* storage, const std::wstring& name);
  bool LoadEntryState(CPluginTable& entry, IStorage* storage, const std::wstring& name);

  song::CVelmoDoc* m_document = nullptr;
  CPluginList m_plugins;
  DWORD m_identifier = 0;
  CNerbParams m_parameters;
  bool m_connectionsEnabled = true;
  bool m_closing = false;
  std::atomic<ULONG> m_refs{1};
  std::unique_ptr<access::ManagerInterfaces> m_interfaces;
  com::ConnectionPoint<IMPNotificationSink> m_notifySinks{*this};
  com::ConnectionPoint<IMPTimeSink> m_timeSinks{*this};
};

} // namespace pluginhost
