#pragma once
// CEKB_Doc: the keyboard lesson plug-in's document and its player client. It owns the
// connection (the player's interfaces, the two sinks), turns notifications into lesson
// notices for the view, hands the song time and the event batches to the keyboard, the
// score window and the guide, keeps the lesson settings (registry) and the lesson state
// saved with the project (28 bytes beginning "LESSON01").
//
// Exclusive: the named mutex "Lesson_Plugin" marks the first lesson document alive, and
// "EKB_LocalOFF" the component that switched the keyboard's local control off; a document
// that found either taken cannot connect.
//
// Threads: connection, notifications and persistence come on the UI thread; MPOnTime on the
// transport thread and the UI timer; song batches on the transport thread and input batches
// on the MIDI input thread. The lesson state (part channels, expected notes, the guide's and
// the score window's state) sits behind the lesson lock, which every entry point that reads
// or changes it holds only for its own work: never while the player is asked to start, stop
// or locate (the player may wait for its transport thread, which may wait for this lock).

#include "platform/com/PersistStream.h"
#include "platform/com/PropertyPage.h"
#include "platform/com/Variant.h"
#include "platform/sys/CriticalSection.h"
#include "platform/sys/NamedMutex.h"
#include "player/PlayerContract.h"
#include "plugins/lesson/CPlayerAccess.h"
#include "plugins/lesson/LessonEvents.h"
#include "pluginsdk/CBaseDoc.h"

#include <atomic>
#include <memory>

namespace lesson {

/// Part slots of the document's channel and note arrays.
enum PartSlot : int { kMelody = 0, kRightHand = 1, kLeftHand = 2, kPedal = 3 };

/// Settings keys and the lesson state stream's size.
inline constexpr const char* kLessonSettingsKey =
    "Software\\Corvane\\Zolm\\Plugins\\{2F197520-D9D4-11d6-BC06-0020ED3988CE}";
inline constexpr const char* kSharedSettingsKey = "Software\\Corvane\\Zolm";
inline constexpr ULONG kLessonStateSize = 28;

class CEKB_Doc : public pluginsdk::CBaseDoc,
                 public IMPInitialise,
                 public IMPNotificationSink,
                 public IMPTimeSink,
                 public ISpecifyPropertyPages,
                 public IMPFormatSelect,
                 public IPersistStream {
  ZOLM_DOCUMENT_INTERFACES(pluginsdk::CBaseDoc, IMPInitialise, IMPNotificationSink, IMPTimeSink,
                           ISpecifyPropertyPages, IMPFormatSelect, IPersistStream)

public:
  /// Takes or misses the two names and loads the settings. [UI thread]
  CEKB_Doc();

  // ---- IMPInitialise [UI thread] ----------------------------------------------------------
  /// E_FAIL while connected, for a second lesson document (silently), while another component
  /// holds the local control off (message 1400 first) and for a mode without bit 0. Leaves
  /// queue flags 0x31 of the host's. A failure after taking interfaces gives them all back.
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  /// Restores the part priority, switches the local control on (holder of both names only),
  /// puts the lamps out and releases the player. S_OK.
  HRESULT MPDisconnect() override;

  // ---- Player callbacks ---------------------------------------------------------------------
  /// Classifies the message into a lesson notice and posts it to the view. S_OK. [UI thread]
  HRESULT MPNotify(tagMPMSG* message) override;
  /// The song time to the keyboard, the guide and the score window. S_OK.
  /// [transport thread, UI thread]
  HRESULT MPOnTime(LONGLONG time) override;
  /// One event batch (window: an MPBatchWindow). [transport thread, MIDI input thread]
  HRESULT MPProcess(IMPEventList* list, void* window) override;
  HRESULT MPGetFormats(DWORD* current, DWORD* second, DWORD* options) override;
  HRESULT MPSetFormat(DWORD format) override;

  // ---- ISpecifyPropertyPages, IPersistStream [UI thread] -----------------------------------
  HRESULT GetPages(CAUUID* pages) override;
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULONGLONG* size) override;

  // ---- The view and the lesson lock ---------------------------------------------------------
  /// Registers the view (null: none); notices, time and batches reach it from then on.
  /// [UI thread]
  void SetView(LessonView* view);
  LessonView* GetView() const { return m_view.load(); }
  /// Guards the lesson state; see the header comment. [any thread]
  sys::CriticalSection& LessonLock() const { return m_lessonLock; }
  /// A posted notice, handled on the UI thread: CheckThruFor, then NotifyComponents.
  /// [UI thread]
  void HandleNotice(int code, const tagMPMSG& message);
  /// The MIDI thru check of a notice: for codes 3, 6 and 7 while the thru state is 0.
  /// [UI thread]
  void CheckThruFor(int code);
  /// The notice to the keyboard, the score window and the guide, under the lesson lock.
  /// [UI thread]
  void NotifyComponents(int code, const tagMPMSG& message);

  // ---- Part channels and notes (callers hold the lesson lock) ------------------------------
  void SetPartChannels(int melody, int right, int left, int pedal);
  void GetPartChannels(int* melody, int* right, int* left, int* pedal) const;
  void GetSavedPartChannels(int* melody, int* right, int* left, int* pedal) const;
  int FirstPartChannel() const;
  /// The expected notes of a part slot, null when not loaded.
  const NoteBuffer* ExpectedNotes(int part) const { return m_expected[part]; }
  /// Reloads the notes of `part` from the part track on `channel` (plus the transpose);
  /// FALSE when the track or a buffer is missing. Takes the lesson lock itself. [UI thread]
  BOOL LoadPartNotes(int part, int channel);

  // ---- Lesson mode and scoring (callers hold the lesson lock) ------------------------------
  void SetLessonMode(DWORD mode);
  DWORD GetLessonMode() const { return m_lessonMode; }
  void SetScoring(BOOL on);
  BOOL GetScoring() const { return m_scoring; }

  // ---- The current batch (callers run inside MPProcess) -------------------------------------
  BOOL InsertBatchEvent(DWORD cursor, const tagMPEVENT& event);
  BOOL DeleteBatchEvent(DWORD cursor);

  // ---- Player values [UI thread] ------------------------------------------------------------
  int ReadTranspose();
  DWORD ReadMidiThru();
  BOOL WriteMidiThru(DWORD on);
  BOOL CheckMidiThru();
  int ReadKeyLightChannel();
  BOOL WriteKeyLightChannel(int channel);
  BOOL ReadPriority(DWORD entries[3]);
  BOOL WritePriority(const DWORD entries[3]);
  BOOL ApplyLessonPriority();
  void RestorePriority();
  void ClearSavedPriority();
  const DWORD* SavedPriority() const { return m_savedPriority; }

  // ---- Settings ----------------------------------------------------------------------------
  void LoadSettings();
  void SaveSettings();
  int Steps() const { return m_steps; }
  int Keys() const { return m_keys; }
  int DisplayType() const { return m_displayType; }
  int StopPos() const { return m_stopPos; }
  void SetDisplayType(int type) { m_displayType = type; }
  void SetKeyboardSettings(int steps, int keys) {
    m_steps = steps;
    m_keys = keys;
  }
  int ResvPos() const { return m_resvPos; }

  // ---- State the lesson components read -----------------------------------------------------
  bool IsConnected() const { return m_connected.load(); }
  bool HoldsBothNames() const { return m_lessonMutex && m_localOffMutex; }
  CPlayerAccess& PlayerAccess() { return m_playerAccess; }
  DWORD KeyboardPort() const { return m_keyboardPort; }
  DWORD Resolution() const { return m_resolution; }
  int Transpose() const { return m_transpose; }
  int GuideChannel() const { return m_guideChannel; }
  void SetGuideChannel(int channel) { m_guideChannel = channel; }
  int KeyLightChannel() const { return m_keyLightChannel; }
  DWORD TransportState() const { return m_transportState.load(); }
  void SetReloading(bool on) { m_reloading = on; }
  BOOL ThruNoticePending() const { return m_thruNoticePending; }
  void SetThruState(DWORD state) { m_thruState = state; }
  void SetKeyLightChannel(int channel) { m_keyLightChannel = channel; }
  void ClearSavedStatePending() { m_savedStatePending = false; }
  /// The part tracks of the melody, right, left, pedal and guide channels (slot 0..4): the
  /// track's identifier (0 none) and its record. [UI thread]
  void SetPartTrack(int slot, DWORD trackId, const _MPTRACKINFO& record);
  /// True when one of the melody, right, left and pedal part tracks found has `partNumber`.
  bool IsPartTrackNumber(DWORD partNumber) const;
  /// The keyboard port from the song's master track; FALSE without one. [UI thread]
  BOOL RefindKeyboardPort();
  void SetClosing(bool on) { m_closing = on; }
  DWORD ThruState() const { return m_thruState; }
  bool SavedStatePending() const { return m_savedStatePending; }
  int SavedDisplayType() const { return m_savedDisplayType; }

protected:
  ~CEKB_Doc() override;
  /// Disconnects a document whose last reference goes while connected.
  void FinalRelease() override;

private:
  BOOL SetupOnConnect();
  int Classify(const tagMPMSG& message);
  HRESULT ProcessSongEvents(IMPEventList* list, void* window, LessonView& view);
  HRESULT ProcessInputEvents(IMPEventList* list, void* window, LessonView& view);
  void ReleaseConnection();
  /// A copy of the project value stored under `key`, which the caller clears.
  HRESULT CopyProjectValue(REFGUID key, VARIANT* value);
  HRESULT WriteProjectValue(REFGUID key, const VARIANT& value);

  IMPSongData* m_songData = nullptr;
  IMPParameters* m_parameters = nullptr;
  IMPTimeConvert* m_timeConvert = nullptr;
  IMPPorts* m_ports = nullptr;
  IMPAsyncOutput* m_output = nullptr;
  IUnknown* m_player = nullptr;
  DWORD m_notifyCookie = 0;
  DWORD m_timeCookie = 0;
  std::atomic<DWORD> m_dataFormat{MPTIME_MUSIC};
  std::unique_ptr<sys::NamedMutex> m_lessonMutex;
  std::unique_ptr<sys::NamedMutex> m_localOffMutex;
  std::atomic<bool> m_connected{false};
  DWORD m_keyboardPort = 0;
  std::atomic<LessonView*> m_view{nullptr};
  CPlayerAccess m_playerAccess;
  IMPEventList* m_eventList = nullptr;
  int m_steps = -1;
  int m_keys = -1;
  int m_displayType = -1;
  int m_stopPos = 100;
  int m_resvPos = 160;
  DWORD m_lessonMode = LESSON_OFF;
  BOOL m_scoring = FALSE;
  DWORD m_resolution = 0;
  int m_transpose = 0;
  std::atomic<int> m_guideChannel{-1};
  int m_keyLightChannel = -1;
  std::atomic<DWORD> m_transportState{0};
  std::atomic<bool> m_reloading{false};
  DWORD m_thruState = 0;
  BOOL m_thruNoticePending = TRUE;
  int m_partChannels[4] = {-1, -1, -1, -1};
  NoteBuffer* m_expected[4] = {};
  int m_savedDisplayType = -1;
  int m_savedPartChannels[4] = {-1, -1, -1, -1};
  _MPTRACKINFO m_partTracks[5] = {};
  DWORD m_partTrackIds[5] = {};
  DWORD m_savedPriority[3] = {};
  std::atomic<bool> m_closing{false};
  bool m_savedStatePending = false;
  bool m_dirty = false;
  mutable sys::CriticalSection m_lessonLock;
};

} // namespace lesson
