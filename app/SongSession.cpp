/*
 * Builds a session's objects so that each finds those it refers to, then unlinks them before
 * destroying them in reverse order.
 */
#include "app/SongSession.h"

namespace app {

SongSession::SongSession(song::ISongServices& shell, const song::CMidiPortMap* appOutput,
                         const song::CMidiPortMap* appInput,
                         transport::ITransportShell* transportShell, song::SongStart start)
    : services(shell) {
  doc = std::make_unique<song::CVelmoDoc>(&services, appOutput, appInput, start);
  doc->SetRuntime(&runtime);
  audio = std::make_unique<transport::EngineTransportAudio>(*doc);
  transport = std::make_unique<transport::CTransport>(*doc, audio.get(), transportShell);
  // Binding waits until both objects exist; the document already received the address of the
  // services above.
  services.Bind(doc.get(), transport.get());
}

SongSession::~SongSession() {
  doc->AttachCore(nullptr);
  services.Bind(nullptr, nullptr);
  transport.reset();
  audio.reset();
  doc.reset();
}

} // namespace app
