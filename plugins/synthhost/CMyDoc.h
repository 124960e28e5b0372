#pragma once
// CMyDoc: the soft-synth host object that the main program creates. A player client that asks
// only for the audio block's events; the owner of the instrument catalogue and the list of
// loaded instruments; the render interface through which the audio-clocked sequencer has the
// instruments play every block; and the saved state of the loaded instruments (a compound
// file in the plug-in's stream).
//
// Threads: MPProcess and Render on the audio thread (events first, then the block); every
// other method on the UI thread.

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/Stream.h"
#include "player/AudioInterfaces.h"
#include "player/PlayerInterfaces.h"
#include "plugins/synthhost/DxiInterfaces.h"
#include "plugins/synthhost/ISynthDocAccess.h"
#include "plugins/synthhost/SynthInfo.h"

#include <list>

#include <memory>
#include <string>

namespace synthhost {

class CSynthCatalog;
class CSynthList;

/// The host object's class: "{F4EB6540-9973-45FB-B903-28F612A63B56}".
inline constexpr CLSID kClsidPatchyard = com::GuidLiteral("{F4EB6540-9973-45FB-B903-28F612A63B56}");
/// The host object's property page.
inline constexpr CLSID kClsidPatchyardPage = com::GuidLiteral("{EC2899FF-FA59-4B5C-A1A7-0896A38D5222}");

class CMyDoc final
    : public com::ComObject<IMPInitialise, IMPPorts, ISpecifyPropertyPages, IPersistStream, IMPNotificationSink,
                            IMPFormatSelect, ISynthDocAccess, ISynthRender, ISynthTempoMap, ISynthTimeConverter,
                            ISynthBufferAlloc, ISoftSynthAccess> {
 public:
  CMyDoc();
  ~CMyDoc() override;

  // IMPInitialise: mode 1 only, asking for the audio block's events (queue flag 2).
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD timeContext,
                    DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;

  // IMPPorts: the player's, passed through (E_FAIL when not connected).
  HRESULT MPGetPorts(BOOL song, MPPORTLIST* list) override;
  HRESULT MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) override;
  HRESULT MPRemovePort(DWORD portId) override;
  HRESULT MPReserved(DWORD value) override;

  // ISpecifyPropertyPages: the host's one page.
  HRESULT GetPages(CAUUID* pages) override;

  // IPersistStream: the loaded instruments as a compound file that fills the stream.
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULONGLONG* size) override;

  // IMPNotificationSink: nothing to do.
  HRESULT MPNotify(tagMPMSG*) override { return S_OK; }

  // IMPFormatSelect: music time only; MPProcess hands the block's events to the instruments.
  HRESULT MPProcess(IMPEventList* list, void* window) override;
  HRESULT MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) override;
  HRESULT MPSetFormat(DWORD format) override;

  // ISynthDocAccess.
  HRESULT GetDocument(CMyDoc** document) override;

  // ISynthRender.
  HRESULT SetFormat(const SynthFormat* format) override;
  HRESULT Render(void* block) override;

  // ISynthTempoMap: the song's tempo map through the player; defaults when not connected.
  LONG TicksToMs(LONG ticks) override;
  LONG MsToTicks(LONG milliseconds) override;
  LONG TicksPerQuarter() override;
  LONG TempoIndexAt(LONG tick) override;
  LONG TempoCount() override;
  HRESULT TempoAt(LONG index, LONG* tick, LONG* tempo) override;

  // ISynthTimeConverter: ticks and samples at the host's sample rate.
  HRESULT ConvertSynthTime(SynthTime* time, DWORD wanted) override;

  // ISynthBufferAlloc: task-memory buffers kept until the host object goes.
  HRESULT AllocBuffer(DWORD size, void** handle) override;
  HRESULT CopyBuffer(void* source, DWORD size, void** handle) override;
  HRESULT GetBuffer(void* handle, BYTE** data, DWORD* size) override;

  // ISoftSynthAccess: whether a loaded VST instrument is fed by the port.
  HRESULT Query(DWORD portId, DWORD* answer) override;

  /// Loads the catalogue entry at `index` among the kinds in `kindMask`. [UI thread]
  bool CreateSynthByIndex(int index, DWORD kindMask);
  /// Loads the catalogue entry named `name` (any letter case) of the kinds in `kindMask`.
  bool CreateSynthByName(const std::string& name, DWORD kindMask);

  /// The object's own IUnknown, the player of player-contract and DirectX instruments.
  IUnknown* HostUnknown() { return static_cast<IMPInitialise*>(this); }
  /// The player's port interface, null when not connected.
  IMPPorts* PlayerPorts() const { return m_ports.Get(); }
  /// The player's output for this client, null when not connected.
  IMPAsyncOutput* PlayerOutput() const { return m_async; }
  CSynthCatalog* Catalog() const { return m_catalog.get(); }
  /// The site of the host's own page while it edits this object (editor windows hand it their
  /// keys); null otherwise. Not counted: the page holds it. [UI thread]
  IUnknown* PageSite() const { return m_pageSite; }
  void SetPageSite(IUnknown* site) { m_pageSite = site; }
  CSynthList* List() const { return m_list.get(); }
  DWORD SampleRate() const { return m_sampleRate; }
  DWORD BlockSize() const { return m_blockSize; }

 private:
  /// Loads `info` into the list.
  bool CreateSynth(const SynthInfo& info);

  IUnknown* m_pageSite = nullptr;
  com::ComPtr<IUnknown> m_player;
  com::ComPtr<IMPPorts> m_ports;
  com::ComPtr<IMPParameters> m_parameters;
  com::ComPtr<IMPSongData> m_songData;
  com::ComPtr<IMPTimeConvert> m_timeConvert;
  IMPAsyncOutput* m_async = nullptr;
  DWORD m_cookie = 0;
  std::unique_ptr<CSynthCatalog> m_catalog;
  std::unique_ptr<CSynthList> m_list;
  DWORD m_sampleRate;
  DWORD m_blockSize;

  /// A buffer handed to an instrument; its address is the handle.
  struct SynthBuffer {
    void* data;
    DWORD size;
  };
  /// Walks the tempo events of the song's first block; their count, and in `before` how many
  /// lie before `tick`.
  LONG CountTempoEvents(LONG tick, LONG* before);
  SynthBuffer* FindBuffer(void* handle);

  std::list<SynthBuffer> m_buffers;
};

} // namespace synthhost
