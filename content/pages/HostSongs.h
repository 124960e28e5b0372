#pragma once
// What a host of the document and page manager may offer for songs: opening a MIDI file that
// the user chose in the content window, as the host opens one of its own command line. A host
// without it leaves "Load MIDI File..." to the MIDI load page of the settings.

#include "platform/com/Unknown.h"

struct IHostSongs : IUnknown {
  using Base = IUnknown;
  static constexpr IID kIid = com::GuidLiteral("{FA71181A-36E0-4834-A8C4-E7F57D962768}");
  /// Opens the song file at `path` (UTF-16); a failure is the host's to report. [UI thread]
  virtual HRESULT OpenSongFile(LPCOLESTR path) = 0;

 protected:
  ~IHostSongs() = default;
};
