#pragma once
// One open song: its document with the neighbours it calls (the shell's services wrapped by
// the transport's, the engine's song runtime), and its transport thread.

#include "engine/midi/SongRuntime.h"
#include "engine/transport/CTransport.h"
#include "engine/transport/EngineTransportAudio.h"
#include "engine/transport/TransportServices.h"
#include "song/CVelmoDoc.h"

#include <memory>

namespace app {

class CVelmoApp;

struct SongSession {
  /// A new song whose shell services are `shell`, its ports copies of the application's, its
  /// document holding what `start` says.
  SongSession(song::ISongServices& shell, const song::CMidiPortMap* appOutput,
              const song::CMidiPortMap* appInput, transport::ITransportShell* transportShell,
              song::SongStart start = song::SongStart::Default);
  ~SongSession();
  SongSession(const SongSession&) = delete;
  SongSession& operator=(const SongSession&) = delete;

  /// The live MIDI side the document forwards to; first, so it outlives every reader.
  hostmidi::SongRuntime runtime;
  transport::TransportServices services;
  std::unique_ptr<song::CVelmoDoc> doc;
  /// The transport's audio: whatever engine the document holds at the moment of the call (the
  /// document makes its engine when a core is attached, after the transport exists).
  std::unique_ptr<transport::EngineTransportAudio> audio;
  std::unique_ptr<transport::CTransport> transport;
};

} // namespace app
