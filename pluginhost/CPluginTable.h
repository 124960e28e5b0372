#pragma once
// CPluginTable: one plug-in entry: the registry facts about a plug-in and, once connected, the
// plug-in object, the interfaces the host asked it for, its saved state, its window and the
// window's placement. The entry answers IMPAsyncOutput for its plug-in; its reference count
// only counts: entries are deleted explicitly through their list, never by references.
//
// Archive form (class "CPluginTable", schema 1): CLSID text, display name, folder (strings),
// Type, NativeType, list index, reserved word, the window flag (1 when a window existed, else
// 0; all 32-bit), and only after a flag of 1 the 44-byte window placement.

#include "platform/archive/CObject.h"
#include "pluginhost/PluginTableInfo.h"

#include <atomic>

namespace pluginhost {

class CPluginManager;

class CPluginTable : public CObject {
  DECLARE_SERIAL(CPluginTable)

 public:
  /// An entry without an owner (the enumerator's entries, and entries read from an archive).
  CPluginTable();
  /// An entry owned by `owner`.
  explicit CPluginTable(CPluginManager* owner);
  /// Releases the processing, mixer, proxy (handed back to the owner) and render interfaces,
  /// disconnects and releases the plug-in, then the saved state. [UI thread]
  ~CPluginTable() override;
  CPluginTable(const CPluginTable&) = delete;
  CPluginTable& operator=(const CPluginTable&) = delete;

  /// Copies every field of the record, texts and interface references included.
  void SetInfo(const PluginTableInfo& info);
  const PluginTableInfo& Info() const { return m_info; }

  CPluginManager* Owner() const { return m_owner; }
  void SetOwner(CPluginManager* owner) { m_owner = owner; }

  /// A copy of the CLSID text.
  std::string GetClsidString() const { return m_info.clsid; }
  DWORD Type() const { return m_info.type; }
  DWORD NativeType() const { return m_info.nativeType; }
  bool IsWindowBound() const { return (m_info.type & kTypeWindowBound) != 0; }
  DWORD ListIndex() const { return m_info.listIndex; }
  void SetListIndex(DWORD index) { m_info.listIndex = index; }
  IMPInitialise* Plugin() const { return m_info.plugin.Get(); }
  IMPFormatSelect* Processing() const { return m_info.processing.Get(); }
  IAudioMixerProcess* Mixer() const { return m_info.mixer.Get(); }
  ISynthRender* Renderer() const { return m_info.renderer.Get(); }
  IUnknown* ProxyClient() const { return m_info.proxyClient.Get(); }
  DWORD TimeFormat() const { return m_info.timeFormat; }
  DWORD QueueFlags() const { return m_info.queueFlags; }
  IStream* SavedState() const { return m_info.savedState.Get(); }

  /// The live frame window, 0 when none.
  PluginWindow Window() const { return m_info.window; }
  /// Set by the main frame when it shows or loses the window.
  void SetWindow(PluginWindow window) { m_info.window = window; }
  /// True when the entry was read from an archive that said the plug-in had a window (until
  /// CPluginManager::ReopenWindows clears it).
  bool HadStoredWindow() const { return m_windowStored; }
  void ClearStoredWindow() { m_windowStored = false; }
  const WindowPlacement& Placement() const { return m_info.placement; }

  /// The entry's output interface for its plug-in (no reference added).
  IMPAsyncOutput* AsyncOutput() { return &m_output; }

  /// Creates the plug-in by its class id in `classContext`, connects it to the owner in `mode`
  /// and takes its optional interfaces; false on any failure (the plug-in object created so far
  /// stays in the entry until it is deleted). Nothing is reported. [UI thread]
  bool Connect(DWORD classContext, _MPINITIALISE_MODE mode);

  /// Writes the plug-in's state (IPersistStream) into `stream` through the entry's saved-state
  /// memory stream, which the entry keeps. S_OK without writing for a plug-in that does not
  /// persist; the plug-in's or the stream's failure otherwise. [UI thread]
  HRESULT SaveState(IStream* stream);
  /// Replaces the saved state with the whole of `stream` (from its start). S_OK with nothing
  /// loaded when no memory stream can be made; E_FAIL when the stream cannot be read. The state
  /// reaches the plug-in only when its owner reconnects it. [UI thread]
  HRESULT LoadState(IStream* stream);
  /// Hands the saved state to the plug-in (IPersistStream::Load from its start) when both
  /// exist; the plug-in's result, S_FALSE when there was nothing to hand. [UI thread]
  HRESULT RestoreState();

  /// Stores or loads the archive form. Loading checks every length against the archive and
  /// throws CArchiveException; the entry is then left as it was. [UI thread]
  void Serialize(CArchive& ar) override;

 private:
  /// IMPAsyncOutput of the entry; counts references on the entry.
  class OutputPort final : public IMPAsyncOutput {
   public:
    explicit OutputPort(CPluginTable& entry) : m_entry(entry) {}
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) override;

   private:
    CPluginTable& m_entry;
  };

  HRESULT Output(const tagMPEVENT* event, _MPASYNC_MODE mode);
  bool NegotiateFormat();

  CPluginManager* m_owner = nullptr;
  PluginTableInfo m_info;
  bool m_windowStored = false;
  std::atomic<ULONG> m_refs{1};
  OutputPort m_output{*this};
};

} // namespace pluginhost
