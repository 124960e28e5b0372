#pragma once
// CDeckbarDocument: the transport bar's link to the song's player. It keeps the player
// connection (IMPParameters, IMPTimeConvert, the two advise cookies) and the page's sink,
// reads and writes the player's transport word, position, loop, song end, speed and
// record-ready channels, and turns the player's notifications and time ticks into window
// messages posted to the panel view, so that every panel update runs on the view's thread.
// The location and the song end are cached under the document's lock.
//
// Every write of the transport word is a read-modify-write of one bit, so the bits the panel
// does not touch (loop, click) keep what the player reported.
//
// Threads: MPNotify and MPOnTime come on the player's threads and only post (message 1031,
// which MPConnect and MPDisconnect send, goes outside the lock); everything else runs on the
// UI thread.

#include "controls/host/ContentFetcher.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/transport/CBaseDoc.h"
#include "controls/transport/DeckbarIds.h"
#include "platform/com/ComPtr.h"
#include "platform/sys/MessageTarget.h"
#include "player/PlayerInterfaces.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace transport {

/// Bits of the player's transport word.
inline constexpr DWORD kTransportPlaying = 0x01;
inline constexpr DWORD kTransportRecord = 0x02;
inline constexpr DWORD kTransportNextMeasure = 0x04;
inline constexpr DWORD kTransportMeasureStart = 0x08;
inline constexpr DWORD kTransportLoop = 0x10;
/// The song end the document assumes before it has read one: twelve quarter notes.
inline constexpr std::int64_t kDefaultSongEnd = 11520;

class CDeckbarDocument final : public CBaseDoc {
 public:
  /// Receives a picture's bytes as a stream (positioned at the start). [UI thread]
  using PictureArrived = std::function<void(IStream* stream)>;
  /// What the document needs of its control: its identity for the page's sink and its panel
  /// pattern.
  struct Owner {
    IUnknown* identity = nullptr;              ///< the control's IUnknown, passed to Select
    std::function<short()> panelPattern;       ///< 0 .. 5
    std::function<std::wstring(int)> pictureText;  ///< the address of picture property n
  };

  CDeckbarDocument();
  /// Drops the page's sink and cancels the picture reads; does not disconnect the player.
  ~CDeckbarDocument() override;

  void SetOwner(Owner owner) { m_owner = std::move(owner); }
  /// The fetcher of the page's content (the control's site); null: pictures are not read.
  /// Reads in progress are cancelled.
  void SetFetcher(pagehost::ContentFetcher* fetcher);
  /// Cancels the picture reads in progress (their callbacks never run).
  void CancelPictureReads();
  /// The panel view's message target while it exists (null: none). [UI thread]
  void SetViewWindow(sys::HWND window) { m_viewWindow.store(window); }

  // The control's interfaces, forwarded.
  /// Keeps `sink` (AddRef) in place of the one held; null drops it. S_OK.
  HRESULT Connect(INerbSink* sink);
  /// E_FAIL without bit 0 of `mode`; keeps the player, its parameters and time conversion,
  /// advises `notify` and `time`; a failure undoes it all and gives E_FAIL. Sends 1031.
  HRESULT MPConnect(IUnknown* player, _MPINITIALISE_MODE mode, IMPNotificationSink* notify, IMPTimeSink* time);
  /// Releases and unadvises what MPConnect kept; sends 1031. S_OK.
  HRESULT MPDisconnect();
  /// Posts the message of a known notification to the view (and a repaint for bit 31).
  /// [player thread]
  HRESULT MPNotify(const tagMPMSG* message);
  /// Posts 1025 to the view. [player thread]
  HRESULT MPOnTime(LONGLONG time);

  bool Connected() const { return m_pParams != nullptr; }

  // Operations for the panel view.
  short GetPanelPattern() const;
  /// The player's transport word (0 when it cannot be read).
  BOOL ReadTransport(DWORD* word);
  BOOL IsPlaying();
  BOOL IsRecordOn();
  BOOL IsRecording();
  BOOL IsLoopOn();
  BOOL Play() { return SetTransportBit(kTransportPlaying, true); }
  BOOL SetRecord(BOOL on) { return SetTransportBit(kTransportRecord, on); }
  /// Sets or clears the loop bit when `write`; TRUE without doing anything otherwise.
  BOOL SetLoop(BOOL on, BOOL write);
  /// Clears the playing bit, then the record bit, when set; TRUE when neither was (or the
  /// word cannot be read), else the AND of the two writes.
  BOOL Stop();
  BOOL LocateMeasureStart() { return SetTransportBit(kTransportMeasureStart, true); }
  /// To the next measure, or to the song end from its last measure; nothing beyond it.
  BOOL LocateForward();
  /// The player's position into the cache and *out (both 0 when the read fails).
  BOOL ReadLocation(std::int64_t* out);
  std::int64_t GetLocation();
  /// Caches `time`; with `write` locates the player to the smaller of it and the song end.
  BOOL SetLocation(std::int64_t time, BOOL write);
  /// The song end last read (11520 before the first read).
  std::int64_t CachedSongEnd() const { return m_llSongEnd; }
  /// The song end, read from the player unless `useCache` and the speed's flag word is 1.
  std::int64_t GetSongEnd(BOOL useCache);
  /// The loop range limited to the cached song end (0 .. 11520 preset); FALSE only when the
  /// read fails.
  BOOL GetLoopRange(std::int64_t* start, std::int64_t* end);
  /// Writes the range limited to the cached song end, unordered; FALSE only when the write
  /// fails.
  BOOL SetLoopRange(std::int64_t start, std::int64_t end, BOOL write);
  /// The player's speed in percent and its flag word; 100 and 0 when it cannot be read.
  int GetPlaySpeed(int* flag);
  /// Keeps `percent` as the shown speed; with `write` writes it with flag 0.
  BOOL SetPlaySpeed(int percent, BOOL write);
  int ShownSpeed() const { return m_nSpeed; }
  /// Whether a mixer channel 49..96 is record-ready.
  BOOL HasRecordReadyChannel();
  /// -1, 0 or 1: the location's measure against the song end's.
  int CompareLocationToEnd();
  BOOL TimeToMeasure(std::int64_t time, long* measure, long* beat, long* tick);
  BOOL MeasureToTime(long measure, long beat, long tick, std::int64_t* time);
  /// Reports a click on the panel to the page's sink; FALSE without one or when refused.
  BOOL SelectInPage();
  /// Writes the player's position (music time) directly.
  BOOL WritePosition(std::int64_t time);

  /// Starts reading picture property `which`; `arrived` runs with the bytes once they came.
  /// Nothing when the address is empty or no fetcher is set.
  void LoadPicture(int which, PictureArrived arrived);
  void LoadPlayUpPicture(PictureArrived arrived) { LoadPicture(kPlayButtonUp, std::move(arrived)); }
  void LoadPlayDownPicture(PictureArrived arrived) { LoadPicture(kPlayButtonDown, std::move(arrived)); }
  void LoadStopUpPicture(PictureArrived arrived) { LoadPicture(kStopButtonUp, std::move(arrived)); }
  void LoadStopDownPicture(PictureArrived arrived) { LoadPicture(kStopButtonDown, std::move(arrived)); }

 private:
  BOOL SetTransportBit(DWORD bit, bool on);
  void Post(UINT message, LPARAM lParam = 0);
  void SendToView(UINT message);
  std::int64_t LimitToSongEnd(std::int64_t time) const;

  IMPParameters* m_pParams = nullptr;
  IMPTimeConvert* m_pTimeConvert = nullptr;
  IUnknown* m_pPlayer = nullptr;
  DWORD m_dwNotifyCookie = 0;
  DWORD m_dwTimeCookie = 0;
  com::ComPtr<INerbSink> m_pSink;
  std::int64_t m_llLocation = 0;
  std::int64_t m_llSongEnd = kDefaultSongEnd;
  int m_nSpeed = 100;
  std::array<std::unique_ptr<pagehost::FetchRequest>, kPicturePropertyCount> m_pictureReads;
  pagehost::ContentFetcher* m_fetcher = nullptr;
  Owner m_owner;
  /// The view's message target, read by the player's threads.
  std::atomic<sys::HWND> m_viewWindow{nullptr};
};

} // namespace transport
