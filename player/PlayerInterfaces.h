#pragma once
// The interfaces of the player contract. Included by player/PlayerContract.h; include that.
// Every method returns an HRESULT; strings are wide; strings and arrays a method returns are
// task memory freed by the caller; returned interface pointers carry a reference unless the
// method says otherwise.

#include "platform/com/GdiTypes.h"
#include "player/PlayerContract.h"

struct IMPAsyncOutput;
struct IMPEventList;

/// Client side: the host hands the client the player and its output.
struct IMPInitialise : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA1-6709-4267-9696-33D56FEC4F6A}");
  /// Connects the client to `player` with the host's output for it; *queueFlags in/out.
  virtual HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                            DWORD timeContext, DWORD* queueFlags) = 0;
  /// Unadvises the client's sinks and releases what MPConnect took.
  virtual HRESULT MPDisconnect() = 0;

 protected:
  ~IMPInitialise() = default;
};

/// Client side: song position in ticks. [transport thread, UI timer]
struct IMPTimeSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA6-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPOnTime(LONGLONG rtTime) = 0;

 protected:
  ~IMPTimeSink() = default;
};

/// Client side: one change notification. [UI thread]
struct IMPNotificationSink : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECAB-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPNotify(tagMPMSG* message) = 0;

 protected:
  ~IMPNotificationSink() = default;
};

/// Client side, optional: offline processing and the time format negotiation.
struct IMPFormatSelect : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA3-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPProcess(IMPEventList* list, void* window) = 0;
  virtual HRESULT MPGetFormats(DWORD* current, DWORD* defaultFormat, DWORD* supported) = 0;
  virtual HRESULT MPSetFormat(DWORD format) = 0;

 protected:
  ~IMPFormatSelect() = default;
};

/// Host side: read and edit the song.
struct IMPSongData : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA8-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPGetFirst(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                             DWORD filter) = 0;
  virtual HRESULT MPGetNext(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                            DWORD filter) = 0;
  virtual HRESULT MPGetPrev(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD* cursor,
                            DWORD filter) = 0;
  virtual HRESULT MPGet(tagMPID* id, _MPDATA_TYPE type, void* info, DWORD flags) = 0;
  virtual HRESULT MPSet(tagMPID* id, _MPDATA_TYPE type, const void* info, DWORD mask) = 0;
  virtual HRESULT MPInsert(tagMPID* id, _MPDATA_TYPE type, const void* info) = 0;
  virtual HRESULT MPMove(_MPDATA_TYPE type, tagMPID* src, tagMPID* dst, LONGLONG time,
                         _MPTIME_FORMAT format) = 0;
  /// Reserved slot: E_NOTIMPL while the caller holds the song exclusively, else E_FAIL.
  virtual HRESULT MPReserved(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD) = 0;
  virtual HRESULT MPDelete(_MPDATA_TYPE type, tagMPID* id) = 0;
  /// 0 shared, 1 exclusive with an undo step named `undoName`.
  virtual HRESULT MPLock(DWORD mode, LPCOLESTR undoName) = 0;
  virtual HRESULT MPUnlock(DWORD flags) = 0;
  virtual HRESULT MPSelect(_MPDATA_TYPE type, DWORD op, DWORD mask, tagMPID* id, LONGLONG from,
                           LONGLONG thru, DWORD timeFormat) = 0;
  virtual HRESULT MPGetUndoName(LPOLESTR* name, BOOL redo) = 0;
  virtual HRESULT MPUndo(BOOL redo) = 0;

 protected:
  ~IMPSongData() = default;
};

/// Host side: parameters addressed by GUID, sizes checked exactly.
struct IMPParameters : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECAA-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPGetHostInfo(LPOLESTR* name, DWORD* version) = 0;
  virtual HRESULT MPGetSongName(LPOLESTR* title, LPOLESTR* path) = 0;
  virtual HRESULT MPGetParameter(REFGUID param, LONGLONG time, LONGLONG* changeTime, DWORD size,
                                 void* value) = 0;
  virtual HRESULT MPSetParameter(REFGUID param, LONGLONG time, DWORD size, const void* value) = 0;

 protected:
  ~IMPParameters() = default;
};

/// Host side: conversions between music and reference time and measures.
struct IMPTimeConvert : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA2-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPConvertTime(LONGLONG time, _MPTIME_FORMAT from, DWORD fromContext,
                                LONGLONG* result, _MPTIME_FORMAT to, DWORD toContext) = 0;
  virtual HRESULT MPTimeToMeasure(LONGLONG time, _MPTIME_FORMAT format, DWORD context,
                                  DWORD* measure, DWORD* beat, DWORD* tick) = 0;
  virtual HRESULT MPMeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG* time,
                                  _MPTIME_FORMAT to, DWORD context) = 0;
  virtual HRESULT MPGetResolution(_MPTIME_FORMAT format, DWORD* ticksPerQuarter) = 0;

 protected:
  ~IMPTimeConvert() = default;
};

/// Host side: the song's and the application's MIDI ports.
struct IMPPorts : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA9-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPGetPorts(BOOL song, MPPORTLIST* list) = 0;
  virtual HRESULT MPGetPortInfo(DWORD* portId, GUID* portGuid, LPOLESTR* name) = 0;
  virtual HRESULT MPRemovePort(DWORD portId) = 0;
  /// Reserved slot: E_NOTIMPL.
  virtual HRESULT MPReserved(DWORD) = 0;

 protected:
  ~IMPPorts() = default;
};

/// Host side, per client: events the client sends; the caller keeps ownership of the event.
struct IMPAsyncOutput : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA7-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPOutput(tagMPEVENT* event, _MPASYNC_MODE mode) = 0;

 protected:
  ~IMPAsyncOutput() = default;
};

/// A caller-owned filter list of the event list window: a count and that many values.
struct MPFILTERLIST {
  DWORD cItems;
  DWORD* pItems;
};

/// Host side: the event queue a client reads and changes in MPProcess (no reference counting).
struct IMPEventList : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{0958ECA5-6709-4267-9696-33D56FEC4F6A}");
  virtual HRESULT MPSetWindow(MPFILTERLIST* portFilter, MPFILTERLIST* trackFilter) = 0;
  virtual HRESULT MPGetFirst(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) = 0;
  virtual HRESULT MPGetNext(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) = 0;
  virtual HRESULT MPGetPrev(DWORD* position, tagMPEVENT* event, DWORD* cursor, DWORD filter) = 0;
  virtual HRESULT MPGetEvent(DWORD position, tagMPEVENT* event, DWORD ignored) = 0;
  virtual HRESULT MPSetEvent(DWORD position, const tagMPEVENT* event) = 0;
  virtual HRESULT MPInsertEvent(DWORD ignored, const tagMPEVENT* event) = 0;
  virtual HRESULT MPDeleteEvent(DWORD position) = 0;

 protected:
  ~IMPEventList() = default;
};

/// Host side, program plug-ins: the song's device database and the default port driver.
struct IHostDevices : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{9F60D4C1-59DF-11D5-A569-00B0D02DD148}");
  /// The song's device database object, without an added reference; E_FAIL when none.
  virtual HRESULT GetDeviceDatabase(void** database) = 0;
  /// The class identifier of the default MIDI port driver; always S_OK.
  virtual HRESULT GetDefaultPortDriver(GUID* classId) = 0;

 protected:
  ~IHostDevices() = default;
};

/// Host side, program plug-ins: the song's audio plug-in.
struct IHostQuery : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A60D38A1-5F7E-11D5-A569-00B0D02DD148}");
  /// The audio plug-in's IMPInitialise, without an added reference.
  virtual HRESULT GetAudioPlugin(void** plugin) = 0;

 protected:
  ~IHostQuery() = default;
};

/// Host side, program plug-ins: per-plug-in proxy player objects.
struct IHostProxyFactory : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{C7222480-143F-4F2E-9517-C5024D352DCB}");
  virtual HRESULT CreateProxy(IUnknown* player, IUnknown* capability, IUnknown** proxy) = 0;
  virtual HRESULT ReleaseProxy(IUnknown* proxy) = 0;

 protected:
  ~IHostProxyFactory() = default;
};

/// Host side, the mixer plug-in: audio ports and devices (slot order fixed).
struct IMixerHost : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{5C316361-3E3F-11D5-9162-00E0297591A6}");
  virtual HRESULT GetInputPorts(void* record16) = 0;
  virtual HRESULT GetOutputPorts(void* record16) = 0;
  virtual HRESULT HasInputPort(DWORD portId, DWORD* exists) = 0;
  virtual HRESULT HasOutputPort(DWORD portId, DWORD* exists) = 0;
  virtual HRESULT GetDeviceCount(DWORD* count) = 0;
  virtual HRESULT GetDeviceInfo(DWORD index, void* info, DWORD size) = 0;
  virtual HRESULT SetSwitch(DWORD value) = 0;
  virtual HRESULT Reserved10() = 0;
  virtual HRESULT Reserved11() = 0;
  virtual HRESULT OnInputsChanged(DWORD type, DWORD index) = 0;

 protected:
  ~IMixerHost() = default;
};

/// Host side, program plug-ins: named host actions (slot order fixed).
struct IHostActions : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{B08C6473-BA78-4D7C-B9D2-FB740E9BAB29}");
  virtual HRESULT LoadSongFromStream(IStream* stream, DWORD flag) = 0;
  virtual HRESULT ClearUndoHistory() = 0;
  virtual HRESULT ClearAllTracks() = 0;
  virtual HRESULT CloseMainWindow() = 0;
  virtual HRESULT CopySetupInformation(DWORD first, DWORD destination, DWORD count) = 0;
  virtual HRESULT TransferProjectStorage(IStorage* storage, DWORD a, DWORD b) = 0;
  virtual HRESULT GetMixerPlugin(IUnknown** mixer) = 0;
  virtual HRESULT OpenMidiSettings() = 0;
  virtual HRESULT OpenAudioSettings() = 0;
  virtual HRESULT GetDefaultMidiDevices(DWORD* outputPort) = 0;
  virtual HRESULT RemoveProjectParameters() = 0;
  virtual HRESULT GetCommandLine(LPOLESTR* text) = 0;
  virtual HRESULT ResetAudioDevice() = 0;
  virtual HRESULT OpenMetronome() = 0;

 protected:
  ~IHostActions() = default;
};

/// Host side, the content window: the song as a saved content file keeps it. `storage` is the
/// host's part of the file; its inside is the host's own.
struct IHostSongFile : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{A5817B5C-7DA0-4D1E-950E-100C9DBC2343}");
  /// Writes the whole song (tracks, settings, user audio, plug-in states) into `storage`.
  virtual HRESULT SaveSong(IStorage* storage) = 0;
  /// Replaces the song with the one SaveSong wrote, as opening a song does: the history goes;
  /// the ports and plug-ins stay this session's. A storage from a writer that kept only
  /// the song's settings gives them alone. The song is unchanged when its tracks do not read.
  virtual HRESULT LoadSong(IStorage* storage) = 0;

 protected:
  ~IHostSongFile() = default;
};

/// Host side: the start-up splash window's status line.
struct IHostMessage : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{960E0CE5-1D86-4C5D-B009-4A7E6305310C}");
  virtual HRESULT ShowStatus(DWORD word, LPCOLESTR text) = 0;

 protected:
  ~IHostMessage() = default;
};

// ---- Records of the host services and parameters ----------------------------------------
// Records with pointers are pointer-sized in memory (their sizes on 32-bit builds are given).

/// IMixerHost::GetInputPorts / GetOutputPorts (16 bytes): 1, the first port's name (task
/// memory, freed by the caller; null when the map is empty), 3, the number of ports.
struct MPAUDIOPORTSUMMARY {
  DWORD dwOne;
  OLECHAR* pszFirstName;
  DWORD dwThree;
  DWORD cPorts;
};

/// One audio input port: 1 when it is usable, and its index.
struct MPAUDIOPORTENTRY {
  DWORD dwEnabled;
  DWORD dwIndex;
};

/// The audio input ports (28 bytes): the summary, the song's sample rate and audio block size
/// and one entry per port at the port's index (task memory).
struct MPAUDIOPORTTABLE {
  MPAUDIOPORTSUMMARY summary;
  DWORD dwSampleRate;
  DWORD dwBlockSize;
  MPAUDIOPORTENTRY* pEntries;
};

/// MPPARAM_AUDIO_PORTS (8 bytes): the number of tables (0 or 1) and the table (task memory).
struct MPAUDIOPORTS {
  DWORD cTables;
  MPAUDIOPORTTABLE* pTable;
};

/// MPPARAM_PLUGIN_WINDOW (16 bytes): the operation (1 open, 2 activate, 4 close, 8 move), the
/// plug-in's class identifier text, the plug-in entry and a screen rectangle (may be null).
struct MPPLUGINWINDOW {
  DWORD dwOperation;
  const OLECHAR* pszClsid;
  void* pEntry;
  RECT* pRect;
};

/// MPPARAM_UNDO_GROUP and MPPARAM_UNDO_GROUP_EX (8 bytes): the operation and the step name.
struct MPUNDOGROUP {
  DWORD dwOperation;
  const OLECHAR* pszName;
};

/// The soft-synth host plug-in's query interface, asked by MPPARAM_SOFTSYNTH_QUERY.
struct ISoftSynthAccess : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{FC1B24C5-000A-4C98-9612-345E1C865CB6}");
  /// Answers `question` into `answer` (zero or nonzero).
  virtual HRESULT Query(DWORD question, DWORD* answer) = 0;

 protected:
  ~ISoftSynthAccess() = default;
};
