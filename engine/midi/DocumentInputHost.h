#pragma once
// The song document as the MIDI input thread's host: each poll reads the document's sync,
// remote-control, filter and thru settings and the current track's output; played events go
// to the document's recorder queue; transport actions are signalled to the transport and
// messages posted to the main window through the document's services.

#include "engine/midi/MidiInputPoller.h"
#include "song/CVelmoDoc.h"

namespace hostmidi {

class DocumentInputHost final : public IInputHost {
 public:
  explicit DocumentInputHost(song::CVelmoDoc& doc) : m_doc(doc) {}

  void Snapshot(InputContext& context, EchoSettings& echo) override;
  /// Hands the event to CVelmoDoc::QueueRecordEvent (which copies it and its data).
  void QueueRecordEvent(const tagMPEVENT& event) override;
  std::uint16_t InputPortId(LONG index) override { return m_doc.InputPortId(index); }
  song::CVelmoDoc* Document() override { return &m_doc; }
  void SignalTransport(std::uint32_t command) override;
  void SetLocateTarget(std::int32_t tick) override;
  void SetStartPosition(std::int32_t tick) override;
  void SetCommandIndex(std::int32_t index) override;
  void Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void QueueRecordReady(std::vector<std::uint8_t> bitmap) override;

 private:
  song::CVelmoDoc& m_doc;
};

} // namespace hostmidi
