#pragma once
// CVersepaneDocument: the lyrics plug-in's document and its one connection to the player. It
// reads the song's lyric, chord, key and header events into its own lists, builds the element
// list and the current and next page layouts from them, keeps the display state (text size,
// guitar view, capo, transposition, colours, fonts, page metrics) and saves the user's view
// state. It draws nothing: it posts notices to the lyrics view's window, which calls back into
// it on the user-interface thread to refresh and draw.
//
// Notices posted to the view (lParam 0): 1025 on every song time, 1026 (wParam 1 for a
// deletion) for the first song change after the last processed one, 1027 high position,
// 1028 capo, 1029 transposition changed, 1030 a host setting change that resets the view.
//
// Threads: MPOnTime comes on the transport thread and only stores the time and posts; every
// other entry runs on the UI thread. The document lock guards what both reach.

#include "platform/sys/MessageTarget.h"
#include "plugins/lyrics/CLineIndex.h"
#include "plugins/lyrics/CLyricElementList.h"
#include "plugins/lyrics/CLyricPageLayout.h"
#include "plugins/lyrics/CSongEventList.h"
#include "plugins/lyrics/DisplaySettings.h"
#include "plugins/lyrics/LyricFonts.h"
#include "plugins/lyrics/PendingChangeQueue.h"
#include "plugins/lyrics/SongTexts.h"
#include "pluginsdk/CExtDoc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lyrics {

inline constexpr CLSID CLSID_VersepaneDocument = com::GuidLiteral("{D2085ACF-0B42-45A8-A8BB-29810A1E1A47}");
/// The plug-in's property page class.
inline constexpr CLSID CLSID_VersepanePage = com::GuidLiteral("{54A03973-3B50-4ADF-BB61-8F0A4A2A7AA6}");

/// Notices to the view.
enum : UINT {
  kNoticeTick = 1025,
  kNoticeSongChanged = 1026,
  kNoticeHighPosition = 1027,
  kNoticeCapo = 1028,
  kNoticeTranspose = 1029,
  kNoticeReset = 1030,
};

/// Where the last view state is kept between sessions (HKEY_LOCAL_MACHINE).
inline constexpr const char* kKaraokeStateKey = "SOFTWARE\\Corvane\\Zolm\\Karaoke";
inline constexpr const char* kKaraokeStateValue = "Data";

/// What the document asks of the lyrics view directly, on the UI thread.
class IVersepaneViewRepaint {
 public:
  virtual ~IVersepaneViewRepaint() = default;
  /// Marks the whole view for repainting, its background erased first. [UI thread]
  virtual void InvalidateView() = 0;
};

class CVersepaneDocument : public pluginsdk::CExtDoc,
                           public ILyricElementSource,
                           public IPersistStream {
  DECLARE_SERIAL(CVersepaneDocument)
  ZOLM_DOCUMENT_INTERFACES(pluginsdk::CExtDoc, IPersistStream)

 public:
  /// Defaults, then the state saved in the registry, if any. [UI thread]
  CVersepaneDocument();

  // ---- What the view hands the document ----------------------------------------------------
  /// The window the notices go to (null: none is posted). [UI thread]
  void SetViewWindow(sys::HWND window);
  /// The view that a notice asking for a repaint (bit 31 of its flags) invalidates; not owned,
  /// null when none. [UI thread]
  void SetViewRepaint(IVersepaneViewRepaint* view);
  /// The font enumeration and text measuring of the view (not owned; null until a view
  /// exists, which makes font creation and so Rebuild fail). [UI thread]
  void SetTextSystem(IFontEnumerator* enumerator, ITextMeasure* measure);
  /// The view's client size in pixels. [UI thread]
  void SetClientSize(int width, int height);

  // ---- Player side ---------------------------------------------------------------------------
  /// E_FAIL unless mode bit 0 is set; writes 0 to the queue flags; then the framework's
  /// connection (a failure gives back what it took). [UI thread]
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* output, _MPINITIALISE_MODE mode,
                    DWORD timeContext, DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;
  /// Song changes queue re-reads and post 1026; the other notices post their messages.
  HRESULT MPNotify(tagMPMSG* message) override;
  /// Stores the time and posts 1025. [transport thread, UI thread]
  HRESULT MPOnTime(LONGLONG time) override;

  // ---- IPersistStream: the class record, then the guitar-view and text-size bytes ---------
  HRESULT GetClassID(CLSID* classId) override;
  HRESULT IsDirty() override;
  /// E_FAIL for another class or without the two state bytes (the state stays).
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  /// 26: what Save writes.
  HRESULT GetSizeMax(ULONGLONG* size) override;

  // ---- Operations for the view (UI thread) ----------------------------------------------------
  /// Reads the song's meta events into the event list (first track, then the lyric track).
  void ReadSongEvents();
  /// Recomputes settings, song end, texts, keys, capo, fonts, lines and both pages. False
  /// without events or when fonts or layout fail.
  bool Rebuild();
  /// Re-reads the queued changes and rebuilds when `wholeRebuild` is 1 or a re-read found a
  /// collected event (`relevant`, may be null, tells which).
  bool ProcessPendingChanges(int wholeRebuild, int* relevant);
  /// After notice 1030: reads the song again and rebuilds with the capo reset to the song's.
  bool ResetForSong();
  /// The song position in ticks plus the display offset.
  LONGLONG GetDisplayTime();
  /// True when the sounding key at the display time changed.
  bool UpdateKeys();
  /// -1 without elements, 1 when the page changed or time went back, else 0.
  int UpdatePosition();
  /// Changes the text size (0 large, 1 medium, 2 small) and lays the pages out again.
  bool SetTextSize(int textSize);
  /// Lyrics only (0) or guitar view (1): chords re-spelled, pages laid out again.
  bool SetGuitarView(int guitarView);
  /// The page was moved or sized to `width` x `height`.
  bool OnPageMoved(int width, int height);

  // ---- Capo, transposition and high position ------------------------------------------------
  HRESULT ReadHighPosition(BOOL* high);
  HRESULT ReadCapo(BYTE* capo);
  HRESULT ReadTranspose(int* semitones);
  /// Writes when the store has none or another value.
  void WriteHighPosition(BOOL high);
  /// Writes the capo (reduced to 0..11) when the store has none, or another value while in
  /// low position.
  void WriteCapo(int capo);
  bool OnHighPositionChanged();
  bool OnCapoChanged();
  bool OnTransposeChanged();
  /// Capo arrows: moves the capo by `step`; on `release` writes it and re-spells.
  bool StepCapo(int step, bool release);
  /// Play-key arrows: moves the playing key by `step` and the capo with it.
  bool StepPlayingKey(int step, bool release);

  // ---- State -----------------------------------------------------------------------------------
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(bool modified = true) { m_modified = modified; }
  bool Connected() const { return m_connected; }
  int GuitarView() const { return m_guitarView; }
  int TextSize() const { return m_textSize; }
  bool HighPosition() const { return m_highPosition; }
  int Capo() const { return m_capo; }
  int DefaultCapo() const { return m_defaultCapo; }
  int Transposition() const { return m_transposition; }
  const chords::KeySignature& SoundingKey() const { return m_soundingKey; }
  const chords::KeySignature& PlayingKey() const { return m_playingKey; }
  const ColourTable& Colours() const { return m_colours; }
  const LyricFonts& Fonts() const { return m_fonts; }
  const PageMetrics& Metrics() const { return m_metrics; }
  DWORD SongInfoTime() const { return m_songInfoTime; }
  int LinesPerPage() const { return m_metrics.linesPerPage; }
  /// The lyric and information line heights (pixels).
  int GetLineHeight() const { return m_fonts.LineHeight(); }
  int GetInfoLineHeight() const { return m_fonts.InfoLineHeight(); }
  /// The client width less both margins.
  int GetTextWidth() const { return m_clientWidth - m_metrics.leftMargin - m_metrics.rightMargin; }
  /// The width of the widest chord text; lines are never laid narrower.
  int GetChordSampleWidth() const { return m_metrics.chordSampleWidth; }
  /// The smallest window that shows one line: the chord sample plus both side margins, one
  /// line plus the top and bottom margins.
  int GetMinWidth() const { return m_metrics.chordSampleWidth + m_metrics.leftMargin + m_metrics.rightMargin; }
  int GetMinHeight() const { return GetLineHeight() + m_metrics.topMargin + m_metrics.bottomMargin; }
  int CurrentLine() const { return m_currentLine; }
  bool TwoPage() const { return m_twoPage; }
  std::int64_t SongEnd() const { return m_songEnd; }
  std::int64_t DisplayTick() const { return m_displayTick; }
  int LyricChannel() const { return m_lyricChannel; }
  const CSongEventList& Events() const { return m_events; }
  const CLyricElementList& Elements() const { return m_elements; }
  const CLyricPageLayout& CurrentPage() const { return m_page; }
  const CLyricPageLayout& NextPage() const { return m_nextPage; }
  const CLineIndex& CurrentLines() const { return m_pageLines; }
  const SongTexts& Texts() const { return m_texts; }
  const PendingChangeQueue& PendingChanges() const { return m_pending; }
  bool ChangePending() const { return m_changePending; }
  bool ResetPending() const { return m_resetPending; }
  std::string GetTitle();
  std::string GetPerformer();
  std::string GetLyricist();
  std::string GetComposer();

  // ILyricElementSource
  int LyricCodePage() const override { return m_fonts.LyricCodePage(); }
  std::string ChordNameAt(std::int64_t time, std::string_view data) const override;

  // ---- Reading (CVersepaneDocumentSong.cpp) ---------------------------------------------------
  /// Reads one track, block or event; true when a collected event was added.
  bool ReadTrack(DWORD track);
  bool ReadBlock(DWORD track, DWORD block);
  bool ReadEvent(DWORD track, DWORD block, DWORD event);

 protected:
  ~CVersepaneDocument() override;

 private:
  // CVersepaneDocumentSong.cpp
  bool AddIfCollected(DWORD track, DWORD block, DWORD eventId, const tagMPEVENT& event, LONGLONG start);
  bool ReadBlockEvents(DWORD track, DWORD block, LONGLONG start);
  void ChooseAndReadLyricTrack();
  void HandleChange(const tagMPMSG& message);
  void QueueChange(const PendingChange& source, const PendingChange& destination, bool deleted);
  void PostNotice(UINT message, WPARAM wParam);

  // CVersepaneDocumentPage.cpp
  /// Rebuild with the document lock held and the song end read.
  bool RebuildHeld(std::int64_t songEnd);
  void ReadSettings();
  std::int64_t ReadSongEnd();
  bool InterpretSong(bool freshlyLoaded);
  bool MakeFonts();
  void ApplyFontMetrics();
  void UpdateLinesPerPage(int height);
  bool LayoutPages();
  bool LayoutNextPage();
  bool RelayoutAtCurrentLine();
  void FindCurrentLine();
  LayoutContext Context() const;
  ChordShift Shift() const;

  // CVersepaneDocumentCapo.cpp
  void RecomputePlayingKey();
  bool RespellAndLayout();

  void SaveStateToRegistry();
  SongInformation Information();

  // Connection and view.
  bool m_connected = false;
  sys::HWND m_view = nullptr;
  IVersepaneViewRepaint* m_repaint = nullptr;
  IFontEnumerator* m_enumerator = nullptr;
  ITextMeasure* m_measure = nullptr;
  int m_clientWidth = 0;
  int m_clientHeight = 0;

  // Song data.
  CSongEventList m_events;
  CLyricElementList m_elements;
  CLyricPageLayout m_page;
  CLyricPageLayout m_nextPage;
  CLineIndex m_pageLines;
  CLineIndex m_nextPageLines;
  int m_lyricChannel = -1;
  bool m_lyricFound = false;
  std::vector<DWORD> m_tracksRead;
  SongTexts m_texts;

  // Keys and capo.
  int m_defaultCapo = 0;
  int m_capo = 0;
  int m_transposition = 0;
  bool m_highPosition = false;
  chords::KeySignature m_soundingKey;
  chords::KeySignature m_playingKey;

  // Display.
  int m_guitarView = 0;
  int m_textSize = 1;
  LyricFonts m_fonts;
  ColourTable m_colours = DefaultColours();
  DWORD m_songInfoTime = 0;
  std::int64_t m_displayOffsetMs = 200;
  PageMetrics m_metrics;
  int m_currentLine = 1;
  bool m_twoPage = false;
  std::int64_t m_songEnd = 0;
  std::int64_t m_displayTick = 0;

  // State flags.
  bool m_resetPending = false;
  bool m_changePending = false;
  bool m_stateLoaded = false;
  BYTE m_loadedGuitarView = 0;
  BYTE m_loadedTextSize = 1;
  bool m_firstRebuildDone = false;
  bool m_modified = false;
  PendingChangeQueue m_pending;
};

} // namespace lyrics
