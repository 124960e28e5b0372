#pragma once
// The contract between a transport tool bar of the frame and the transport-bar control it
// hosts: the control (ITransportBarControl) hears the song's state as request records, its
// page (ITransportBarPage) fills the bar's face, and both call the song back through the bar's
// ITransportBarHost. Every method runs on the UI thread.

#include "platform/com/PropertyPage.h"

#include <cstddef>
#include <cstdint>

/// One request sent to the control: {request code, value}.
struct TransportBarRequest {
  DWORD code = 0;
  DWORD value = 0;
};

/// Request codes of ITransportBarControl::Notify.
inline constexpr DWORD kTransportRequestBits = 1;        ///< value: the transport bits
inline constexpr DWORD kTransportRequestPlayMode = 3;    ///< value: the play mode
inline constexpr DWORD kTransportRequestLoop = 4;        ///< read it with GetLoop
inline constexpr DWORD kTransportRequestClick = 5;       ///< value: the click mode
inline constexpr DWORD kTransportRequestRecord = 6;      ///< read it with GetRecordSettings
inline constexpr DWORD kTransportRequestPosition = 10;   ///< read it with GetPosition
inline constexpr DWORD kTransportRequestTranspose = 11;  ///< value: semitones
inline constexpr DWORD kTransportRequestTempoMode = 12;  ///< read it with GetTempo
inline constexpr DWORD kTransportRequestTempo = 13;      ///< value: the effective tempo

/// A loop: on flag and its range in ticks.
struct TransportBarLoop {
  LONG on = 0;
  LONG start = 0;
  LONG end = 0;
};

/// A musical position (measure and beat from 1).
struct TransportBarMeasure {
  LONG measure = 1;
  LONG beat = 1;
  LONG tick = 0;
};

#pragma pack(push, 1)
/// What GetPlayState writes: 9 bytes without padding.
struct TransportBarPlayState {
  DWORD playMode = 0;
  BYTE click = 0;         ///< 1 when the click mode is 1
  LONG transpose = 0;     ///< semitones, at byte offset 5
};
#pragma pack(pop)
static_assert(sizeof(TransportBarPlayState) == 9);
static_assert(offsetof(TransportBarPlayState, transpose) == 5);

/// Layout modes of ITransportBarPage::GetSize.
inline constexpr DWORD LM_HORZDOCK = 0x8;
inline constexpr DWORD LM_VERTDOCK = 0x10;
/// Bar style bits handed to ITransportBarPage::OnDock.
inline constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
inline constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;

/// The control's side: connected to its bar, told of the song's state.
struct ITransportBarControl : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{733A3191-46B0-4C69-B81E-72F87C96156D}");

  /// Called once when the bar's window is made; `bar` answers ITransportBarHost.
  virtual HRESULT Connect(IUnknown* bar) = 0;
  /// Called when the bar's window goes, before the last release.
  virtual HRESULT Disconnect() = 0;
  /// One request record; the result is not used.
  virtual HRESULT Notify(const TransportBarRequest* request) = 0;

 protected:
  ~ITransportBarControl() = default;
};

/// The extension of the control's page that the bar lays out.
struct ITransportBarPage : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{1AADA361-AB44-11D4-A569-00B0D02DD1E5}");

  /// The bar has become floating.
  virtual HRESULT OnFloat() = 0;
  /// The bar has been docked with `barStyle` (CBRS_ALIGN_ bits).
  virtual HRESULT OnDock(DWORD barStyle) = 0;
  /// The size the page wants for the layout `mode` (LM_ bits), in pixels.
  virtual HRESULT GetSize(DWORD mode, SIZE* size) = 0;
  /// A state chosen by a frame command (0 to 6).
  virtual HRESULT SetState(DWORD state) = 0;
  /// The plug-in or pin frame that became active while the bar floats, or none.
  virtual HRESULT SetActiveFrame(HWND frame) = 0;

 protected:
  ~ITransportBarPage() = default;
};

/// The bar's side, on its song. Each method answers S_OK unless said otherwise.
struct ITransportBarHost : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{03521740-E818-421B-ACA7-41867B10D16E}");

  virtual HRESULT SetPlayMode(DWORD mode) = 0;
  virtual HRESULT Play() = 0;
  /// Clears playing and recording.
  virtual HRESULT Stop() = 0;
  /// Recording on when the low byte of `flag` is not 0.
  virtual HRESULT SetRecord(DWORD flag) = 0;
  virtual HRESULT Locate(DWORD tick) = 0;
  virtual HRESULT SetLoop(const TransportBarLoop* loop) = 0;
  virtual HRESULT SetClick(DWORD flag) = 0;
  /// Record mode, record type, punch in, punch out.
  virtual HRESULT SetRecordSettings(const DWORD* words) = 0;
  virtual HRESULT SetTranspose(LONG semitones) = 0;
  /// Tempo from the song again.
  virtual HRESULT ResetTempoMode() = 0;
  /// Writes the scaled or fixed tempo into the master track's tempo events.
  virtual HRESULT WriteTempoToSong() = 0;
  virtual HRESULT SetTempo(DWORD tempo) = 0;
  virtual HRESULT SetTempoMode(DWORD mode) = 0;
  virtual HRESULT TickToMeasure(DWORD tick, TransportBarMeasure* measure) = 0;
  virtual HRESULT MeasureToTick(const TransportBarMeasure* measure, DWORD* tick) = 0;
  virtual HRESULT TickToMilliseconds(DWORD tick, LONGLONG* milliseconds) = 0;
  virtual HRESULT MillisecondsToTick(LONGLONG milliseconds, DWORD* tick) = 0;
  /// Does nothing.
  virtual HRESULT Reserved(DWORD first, DWORD second) = 0;
  /// 960.
  virtual HRESULT GetTicksPerQuarter(DWORD* ticks) = 0;
  virtual HRESULT GetPlayState(TransportBarPlayState* state) = 0;
  /// E_FAIL (with 0) when the song lock cannot be taken.
  virtual HRESULT GetSongEnd(DWORD* tick) = 0;
  /// The tempo and the tempo mode.
  virtual HRESULT GetTempo(DWORD* tempo, DWORD* mode) = 0;
  virtual HRESULT GetLoop(TransportBarLoop* loop) = 0;
  virtual HRESULT GetPosition(DWORD* tick) = 0;
  virtual HRESULT GetRecordSettings(DWORD* words) = 0;
  /// Starts the frame's drag of the bar from (x, y) in the bar's coordinates.
  virtual HRESULT StartDrag(LONG x, LONG y) = 0;

 protected:
  ~ITransportBarHost() = default;
};

inline constexpr IID IID_ITransportBarControl = ITransportBarControl::kIid;
inline constexpr IID IID_ITransportBarPage = ITransportBarPage::kIid;
inline constexpr IID IID_ITransportBarHost = ITransportBarHost::kIid;
