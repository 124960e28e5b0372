#pragma once
// TransportBarHost: a transport bar's ITransportBarHost, carrying out what its control asks on
// the bar's song. The bar owns it and detaches it when its window goes; a detached host (or
// one without a song) does nothing and answers S_OK, as it does whatever the song reports,
// except GetSongEnd, which fails when it cannot take the song lock. [UI thread]

#include "app/ui/TransportBarInterfaces.h"
#include "platform/com/ComObject.h"

#include <functional>

namespace song {
class CVelmoDoc;
}

namespace app {

/// What the host needs of the program beyond the song.
struct TransportBarHostContext {
  /// Stops the current song (when the main window exists); before mode and record changes.
  std::function<void()> stopCurrentSong;
  /// The application's default transport settings take the play mode as their first word.
  std::function<void(DWORD mode)> storePlayMode;
  /// The application's default record settings take the four words.
  std::function<void(const DWORD* words)> storeRecordSettings;
  /// Starts the frame's drag of the bar from a point in the bar's coordinates.
  std::function<void(LONG x, LONG y)> startDrag;
};

class TransportBarHost final : public com::ComObject<ITransportBarHost> {
 public:
  /// `song` gives the bar's song (null: none) at each call.
  TransportBarHost(std::function<song::CVelmoDoc*()> song, TransportBarHostContext context);

  /// Forgets the song and the program: every later call does nothing.
  void Detach();

  HRESULT SetPlayMode(DWORD mode) override;
  HRESULT Play() override;
  HRESULT Stop() override;
  HRESULT SetRecord(DWORD flag) override;
  HRESULT Locate(DWORD tick) override;
  HRESULT SetLoop(const TransportBarLoop* loop) override;
  HRESULT SetClick(DWORD flag) override;
  HRESULT SetRecordSettings(const DWORD* words) override;
  HRESULT SetTranspose(LONG semitones) override;
  HRESULT ResetTempoMode() override;
  HRESULT WriteTempoToSong() override;
  HRESULT SetTempo(DWORD tempo) override;
  HRESULT SetTempoMode(DWORD mode) override;
  HRESULT TickToMeasure(DWORD tick, TransportBarMeasure* measure) override;
  HRESULT MeasureToTick(const TransportBarMeasure* measure, DWORD* tick) override;
  HRESULT TickToMilliseconds(DWORD tick, LONGLONG* milliseconds) override;
  HRESULT MillisecondsToTick(LONGLONG milliseconds, DWORD* tick) override;
  HRESULT Reserved(DWORD first, DWORD second) override;
  HRESULT GetTicksPerQuarter(DWORD* ticks) override;
  HRESULT GetPlayState(TransportBarPlayState* state) override;
  HRESULT GetSongEnd(DWORD* tick) override;
  HRESULT GetTempo(DWORD* tempo, DWORD* mode) override;
  HRESULT GetLoop(TransportBarLoop* loop) override;
  HRESULT GetPosition(DWORD* tick) override;
  HRESULT GetRecordSettings(DWORD* words) override;
  HRESULT StartDrag(LONG x, LONG y) override;

 private:
  void StopCurrentSong() const;
  song::CVelmoDoc* Song() const { return m_song ? m_song() : nullptr; }

  std::function<song::CVelmoDoc*()> m_song;
  TransportBarHostContext m_context;
};

} // namespace app
