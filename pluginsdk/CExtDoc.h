#pragma once
// CExtDoc: the document base of plug-ins that are player clients. It answers the client side
// of the player contract (IMPInitialise, IMPNotificationSink, IMPTimeSink, IMPFormatSelect)
// and ISpecifyPropertyPages; each interface method is, or calls, one virtual operation, so a
// plug-in document changes what the player sees by overriding that operation:
//
//   IMPInitialise::MPConnect / MPDisconnect      -> MPConnect / MPDisconnect
//   ISpecifyPropertyPages::GetPages              -> GetPages
//   IMPNotificationSink::MPNotify                -> MPNotify
//   IMPTimeSink::MPOnTime                        -> MPOnTime
//   IMPFormatSelect::MPProcess                   -> FormatSlot3
//   IMPFormatSelect::MPGetFormats / MPSetFormat  -> GetFormats / SetFormat
//
// While connected it keeps the player with its song, parameter, time conversion and port
// interfaces and the host's output, and offers plain operations over them (song access, time
// conversion, transport; CExtDocSong.cpp). The player's connection points never keep the
// document alive: each advise gives back the reference the point took at once, and each
// unadvise takes it again first, so the host's last release decides when the document goes.
// A document whose last reference goes while it is still connected disconnects first.
//
// Threads: every call comes on the UI thread except MPOnTime, which the transport thread
// also sends; the song time and the time format are read and written under the document lock.

#include "platform/com/PropertyPage.h"
#include "player/PlayerContract.h"
#include "pluginsdk/CBaseDoc.h"

namespace pluginsdk {

class CExtDoc : public CBaseDoc,
                public IMPInitialise,
                public ISpecifyPropertyPages,
                public IMPNotificationSink,
                public IMPTimeSink,
                public IMPFormatSelect {
  DECLARE_DYNCREATE(CExtDoc)
  ZOLM_DOCUMENT_INTERFACES(CBaseDoc, IMPInitialise, ISpecifyPropertyPages, IMPNotificationSink,
                           IMPTimeSink, IMPFormatSelect)

 public:
  /// `pageClass` is the class id of the plug-in's property page (a CBasePropPage), which
  /// GetPages names; GUID_NULL for a document without a page class of its own.
  explicit CExtDoc(const CLSID& pageClass = GUID_NULL);

  // ---- Virtual operations of the interfaces ------------------------------------------------
  /// Connects to `player` for mode MPMODE_PLAY (bit 0 of `mode`): keeps the player and
  /// `async` (may be null), asks the player for IMPSongData, IMPParameters, IMPTimeConvert and
  /// IMPPorts, then advises IMPNotificationSink and IMPTimeSink on its connection points.
  /// E_FAIL for another mode (nothing kept) and when a query or advise fails (MPDisconnect,
  /// through its virtual slot, gives back what was taken); E_POINTER for a null player;
  /// E_UNEXPECTED while already connected (the first connection stays). `timeContext` and
  /// `queueFlags` are neither read nor written. [UI thread]
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  /// Releases the four interfaces, unadvises both sinks, releases the output and the player
  /// and clears the cookies; S_OK, also when not connected. [UI thread]
  HRESULT MPDisconnect() override;
  /// A song, tempo, meter, key, port, undo or selection change; the base ignores it. S_OK.
  /// [UI thread]
  HRESULT MPNotify(tagMPMSG* message) override;
  /// Stores the song position (ticks) under the document lock; S_OK. [UI thread, transport
  /// thread]
  HRESULT MPOnTime(LONGLONG time) override;
  /// One page: the page class given at construction, in a task-allocated array. E_POINTER for
  /// a null `pages`; E_OUTOFMEMORY (count 1, array null) without memory. [UI thread]
  HRESULT GetPages(CAUUID* pages) override;
  /// Writes 2 (music time), 2 and 7 (every format accepted); E_POINTER when any pointer is
  /// null. [UI thread]
  virtual HRESULT GetFormats(DWORD* current, DWORD* preferred, DWORD* accepted);
  /// Stores the time format the player chose (a _MPTIME_FORMAT value) under the document
  /// lock; S_OK. [UI thread]
  virtual HRESULT SetFormat(DWORD format);
  /// The events of one of the queues granted at connection; the base leaves them alone and
  /// answers S_OK. [the thread that drains the queue]
  virtual HRESULT FormatSlot3(IMPEventList* list, void* window);

  // ---- What the connection holds (no reference added; null while not connected) -----------
  bool IsConnected() const { return m_player != nullptr; }
  IUnknown* GetPlayer() const { return m_player; }
  IMPSongData* GetSongData() const { return m_songData; }
  IMPParameters* GetParameters() const { return m_parameters; }
  IMPTimeConvert* GetTimeConvert() const { return m_timeConvert; }
  IMPPorts* GetPorts() const { return m_ports; }
  IMPAsyncOutput* GetAsyncOutput() const { return m_asyncOutput; }

  /// The last song time received (ticks; 0 until one came). Kept across connections.
  /// [any thread]
  LONGLONG GetSongTime() const;
  /// The time format the player chose (starts at MPTIME_MUSIC). Kept across connections.
  /// [any thread]
  DWORD GetTimeFormat() const;
  /// The page class that GetPages names.
  const CLSID& GetPageClass() const { return m_pageClass; }

  // ---- Tracks (MPDATA_TRACK) -----------------------------------------------------------------
  // Every song operation answers true when the player's call succeeded and false when it
  // failed or the document holds no interface for it. Reads clear the caller's record first
  // (it stays cleared on failure) and hand over what the record owns (names, long data);
  // in/out identifiers pass a position in and receive the player's resulting identifier on
  // success only. Cursor pointers and filters go to the player unchanged. [UI thread]
  bool GetFirstTrk(DWORD& track, _MPTRACKINFO& info, DWORD* cursor, DWORD filter);
  bool GetNextTrk(DWORD& track, _MPTRACKINFO& info, DWORD* cursor, DWORD filter);
  bool GetPrevTrk(DWORD& track, _MPTRACKINFO& info, DWORD* cursor, DWORD filter);
  bool GetTrk(DWORD track, _MPTRACKINFO& info, DWORD flags);
  bool SetTrk(DWORD& track, const _MPTRACKINFO& info, DWORD mask);
  /// A track number of 0x7FFFFFFF lets the host place the new track.
  bool InsertTrk(DWORD& track, const _MPTRACKINFO& info);
  bool DeleteTrk(DWORD track);

  // ---- Blocks (MPDATA_BLOCK) -----------------------------------------------------------------
  bool GetFirstBlk(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD* cursor, DWORD filter);
  bool GetNextBlk(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD* cursor, DWORD filter);
  bool GetPrevBlk(DWORD track, DWORD& block, _MPBLOCKINFO& info, DWORD* cursor, DWORD filter);
  bool GetBlk(DWORD track, DWORD block, _MPBLOCKINFO& info, DWORD flags);
  bool SetBlk(DWORD track, DWORD& block, const _MPBLOCKINFO& info, DWORD mask);
  bool InsertBlk(DWORD track, DWORD& block, const _MPBLOCKINFO& info);
  bool DeleteBlk(DWORD track, DWORD block);

  // ---- Events (MPDATA_EVENT) -----------------------------------------------------------------
  bool GetFirstEvnt(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info, DWORD* cursor,
                    DWORD filter);
  bool GetNextEvnt(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info, DWORD* cursor,
                   DWORD filter);
  bool GetPrevEvnt(DWORD track, DWORD block, DWORD& event, tagMPEVENT& info, DWORD* cursor,
                   DWORD filter);
  bool GetEvnt(DWORD track, DWORD block, DWORD event, tagMPEVENT& info, DWORD flags);
  bool SetEvnt(DWORD track, DWORD block, DWORD& event, const tagMPEVENT& info, DWORD mask);
  /// `event` (may be null) receives the new event's identifier.
  bool InsertEvnt(DWORD track, DWORD block, const tagMPEVENT& info, DWORD* event);
  bool DeleteEvnt(DWORD track, DWORD block, DWORD event);

  // ---- Song time (music time in ticks, reference time in 100-ns units) ---------------------
  // Out values are cleared first and stay cleared on failure.
  bool TimeToMeasure(LONGLONG musicTime, DWORD& measure, DWORD& beat, DWORD& tick);
  bool MeasureToTime(DWORD measure, DWORD beat, DWORD tick, LONGLONG& musicTime);
  bool MusicToReference(LONGLONG musicTime, LONGLONG& referenceTime);
  bool ReferenceToMusic(LONGLONG referenceTime, LONGLONG& musicTime);
  /// Milliseconds of a music time: the reference time / 10000, truncated toward zero, its
  /// low 32 bits.
  bool MusicTimeToMs(LONGLONG musicTime, LONG& milliseconds);
  /// Music time of `milliseconds` (x 10000 as reference time).
  bool MsToMusicTime(LONG milliseconds, LONGLONG& musicTime);
  /// Ticks per quarter note of music time.
  bool GetResolution(DWORD& ticksPerQuarter);

  // ---- Song and transport --------------------------------------------------------------------
  /// The song's title and path as task-allocated wide strings the caller frees (either out
  /// pointer may be null; each is cleared first).
  bool GetSongName(LPOLESTR* title, LPOLESTR* path);
  /// The song's own MIDI ports; the caller frees the names and the array.
  bool GetSongPorts(MPPORTLIST& ports);
  /// The play position in `format` (MPTIME_MUSIC or MPTIME_REFERENCE).
  bool GetSongPosition(LONGLONG& time, DWORD format);
  /// Locates the player to `time` in `format`.
  bool SetSongPosition(LONGLONG time, DWORD format);
  /// The transport word: bit 0 playing, bit 1 recording, 0x10 loop on, 0x20 click on.
  bool GetTransportFlags(DWORD& flags);
  /// Reads the transport word, sets (`on`) or clears `bits` in it and writes it back; false
  /// when either call fails.
  bool SetTransportFlags(DWORD bits, bool on);

 protected:
  ~CExtDoc() override = default;
  /// Disconnects a document that is still connected, then lets it go.
  void FinalRelease() override;

  // IMPFormatSelect: the player's names for GetFormats, SetFormat and FormatSlot3.
  HRESULT MPProcess(IMPEventList* list, void* window) final;
  HRESULT MPGetFormats(DWORD* current, DWORD* preferred, DWORD* accepted) final;
  HRESULT MPSetFormat(DWORD format) final;

 private:
  /// Advises `sink` for `sinkIid` on the player and gives back the point's reference.
  HRESULT AdviseUncounted(REFIID sinkIid, IUnknown* sink, DWORD& cookie);
  /// Takes the point's reference back, then unadvises; clears the cookie.
  void UnadviseUncounted(REFIID sinkIid, DWORD& cookie);

  bool Read(HRESULT (IMPSongData::*step)(tagMPID*, _MPDATA_TYPE, void*, DWORD*, DWORD),
            _MPDATA_TYPE type, tagMPID id, DWORD& word, void* info, std::size_t size,
            DWORD* cursor, DWORD filter);
  bool Get(_MPDATA_TYPE type, tagMPID id, void* info, std::size_t size, DWORD flags);
  bool Set(_MPDATA_TYPE type, tagMPID id, DWORD& word, const void* info, std::size_t size,
           DWORD mask);
  bool Insert(_MPDATA_TYPE type, tagMPID id, DWORD* word, const void* info, std::size_t size);
  bool Delete(_MPDATA_TYPE type, tagMPID id);
  bool ConvertTime(LONGLONG time, _MPTIME_FORMAT from, LONGLONG& result, _MPTIME_FORMAT to);

  IMPSongData* m_songData = nullptr;
  IMPParameters* m_parameters = nullptr;
  IMPTimeConvert* m_timeConvert = nullptr;
  IMPPorts* m_ports = nullptr;
  IMPAsyncOutput* m_asyncOutput = nullptr;
  IUnknown* m_player = nullptr;
  DWORD m_notifyCookie = 0;
  DWORD m_timeCookie = 0;
  LONGLONG m_songTime = 0;          // guarded by the document lock
  DWORD m_timeFormat = MPTIME_MUSIC;  // guarded by the document lock
  CLSID m_pageClass;
};

} // namespace pluginsdk
