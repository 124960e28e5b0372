#pragma once
// CFretchartDocument: the object behind the chord-form plug-in's class id. The host connects
// it to the song's player as a client, calls it back with notifications and the song time,
// asks it for its property page and saves its one option with the project. It does no chord
// work: every callback becomes a message to the chord-form view (FretchartIds.h), which reads
// the song on the UI thread through the interfaces kept here.
//
// Stream: a class record of "CFretchartDocument" (schema 1), then the song-form option as a
// 32-bit little-endian value. A record of another schema holds nothing this version reads.
//
// Threads: MPConnect, MPDisconnect, MPNotify and the persistence calls come on the UI thread;
// MPOnTime comes on the transport thread too and only posts a message.

#include "platform/com/ComPtr.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/Stream.h"
#include "platform/sys/MessageTarget.h"
#include "player/PlayerContract.h"
#include "pluginsdk/CBaseDoc.h"

#include <atomic>

namespace chordform {

using pluginsdk::CBaseDoc;

class CFretchartDocument : public CBaseDoc,
                           public IMPInitialise,
                           public ISpecifyPropertyPages,
                           public IMPNotificationSink,
                           public IMPTimeSink,
                           public IPersistStream {
  DECLARE_SERIAL(CFretchartDocument)
  ZOLM_DOCUMENT_INTERFACES(CBaseDoc, IMPInitialise, ISpecifyPropertyPages, IMPNotificationSink,
                           IMPTimeSink, IPersistStream)

 public:
  /// Takes the song-form option from the "SongChordForm" setting (missing: off).
  CFretchartDocument();

  // ---- IMPInitialise ------------------------------------------------------------------------
  /// Connects for play mode (bit 0 of `mode`; E_FAIL otherwise, nothing kept): keeps `player`,
  /// its song, parameter and time conversion interfaces, advises both sinks, then sends
  /// WM_CHORDFORM_RELOAD (1, 1). When anything is refused everything is given back as by
  /// MPDisconnect and the result is E_FAIL. E_POINTER for a null player, E_UNEXPECTED while
  /// connected. `async`, `timeContext` and `queueFlags` are not used. [UI thread]
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  /// Releases the interfaces, unadvises the sinks, then sends WM_CHORDFORM_RELOAD (1, 0),
  /// also when not connected. S_OK. [UI thread]
  HRESULT MPDisconnect() override;

  // ---- ISpecifyPropertyPages ----------------------------------------------------------------
  /// The plug-in's page in a task-allocated array; E_POINTER, E_OUTOFMEMORY. [UI thread]
  HRESULT GetPages(CAUUID* pages) override;

  // ---- Sinks --------------------------------------------------------------------------------
  /// Posts the view's message for a host-setting, data, key, transposition, high-position or
  /// capo notice; others are ignored. S_OK. [UI thread]
  HRESULT MPNotify(tagMPMSG* message) override;
  /// Posts WM_CHORDFORM_TIME; the view reads the position itself. S_OK. [any thread]
  HRESULT MPOnTime(LONGLONG time) override;

  // ---- IPersistStream -----------------------------------------------------------------------
  HRESULT GetClassID(CLSID* clsid) override;
  /// S_OK after a change of the option since the last save that cleared it, else S_FALSE.
  HRESULT IsDirty() override;
  /// Reads the stream form; S_FALSE (nothing changed) for a broken or short stream, E_POINTER
  /// for a null one. Marks the next host-setting notice to read the project values.
  HRESULT Load(IStream* stream) override;
  /// Writes the stream form; S_FALSE when the stream fails, E_POINTER for a null one.
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  /// The bytes Save writes (high part 0); E_POINTER for a null pointer.
  HRESULT GetSizeMax(ULONGLONG* size) override;

  // ---- View-facing --------------------------------------------------------------------------
  /// The window that receives the messages (null: none, nothing is sent). [UI thread]
  void SetView(sys::HWND view) { m_viewWindow.store(view); }
  /// True while the song, parameter and time conversion interfaces are all kept.
  bool IsConnected() const { return m_songData && m_parameters && m_timeConvert; }
  IMPSongData* SongData() const { return m_songData.Get(); }
  IMPParameters* Parameters() const { return m_parameters.Get(); }
  IMPTimeConvert* TimeConvert() const { return m_timeConvert.Get(); }
  /// The user's choice to show the fingerings the song carries.
  bool GetSongChordForm() const { return m_songChordForm != 0; }
  /// Stores the choice and marks the document changed.
  void SetSongChordForm(bool on);
  /// The "DisplayOffset" setting in milliseconds, or `defaultMs` when there is none.
  int ReadDisplayOffset(int defaultMs) const;

  /// The option as a 32-bit value (the class record is written by Save).
  void Serialize(CArchive& ar) override;

 protected:
  ~CFretchartDocument() override = default;
  /// Disconnects a document whose last reference goes while it is connected.
  void FinalRelease() override;

 private:
  void Post(UINT message, WPARAM wParam, LPARAM lParam);
  void Send(UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT Advise(REFIID sinkIid, IUnknown* sink, DWORD& cookie);
  void Unadvise(REFIID sinkIid, DWORD& cookie);

  com::ComPtr<IMPSongData> m_songData;
  com::ComPtr<IMPParameters> m_parameters;
  com::ComPtr<IMPTimeConvert> m_timeConvert;
  com::ComPtr<IUnknown> m_host;
  DWORD m_notifyCookie = 0;
  DWORD m_timeCookie = 0;
  bool m_loadedFromStream = false;
  bool m_dirty = false;
  DWORD m_songChordForm = 0;
  std::atomic<sys::HWND> m_viewWindow{nullptr};
};

} // namespace chordform
