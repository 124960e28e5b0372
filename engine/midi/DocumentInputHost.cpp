/*
 * Answers each poll with one reading of the song document and passes the thread's results back to
 * it. Snapshot gathers the input settings, transport state and echo target; the remaining methods
 * forward their arguments to the document or its services and keep no state here.
 */
#include "engine/midi/DocumentInputHost.h"

namespace hostmidi {
void DocumentInputHost::Snapshot(InputContext& context, EchoSettings& echo) {
  {
    const auto settings = m_doc.ReadInputSettings();
    context.sync = settings->sync;
    context.remote = settings->remote;
    context.inputFilter = settings->inputFilter;
    echo.thruOn = settings->thruOn;
    echo.excludedChannel = settings->excludedChannel;
    echo.thruFilter = settings->thruFilter;
    LONG remotePort = -1;
    // The index becomes -1, meaning no remote port, when the lookup fails.
    context.remotePortIndex =
        m_doc.FindInputPortIndex(static_cast<std::int32_t>(settings->remoteInputPort), remotePort)
            ? remotePort
            : -1;
  }
  context.transportBits = m_doc.TransportBits();
  context.playPosition = m_doc.GetPlayPosition();
  song::CVelmoDoc& doc = m_doc;
  // Both functions read the document when they are called, not now, so the document must outlive
  // the context.
  context.songEndTick = [&doc] { return doc.GetSongEndTick(); };
  context.refTimeToTick = [&doc](std::int64_t time) { return doc.RefTimeToTick(time); };

  echo.masterTranspose = m_doc.MasterTranspose();
  LONG port = -1;
  // 16 lies outside 0 to 15, the range in which InputDispatch::PrepareAdded replaces an event's
  // channel.
  std::uint32_t channel = 16;
  if (!m_doc.CurrentTrackOutput(port, channel)) port = -1;
  echo.port = port;
  echo.echoChannel = channel;
}

void DocumentInputHost::QueueRecordEvent(const tagMPEVENT& event) {
  m_doc.QueueRecordEvent(event);
}

void DocumentInputHost::SignalTransport(std::uint32_t command) {
  m_doc.Services().SignalTransportEvent(command);
}

void DocumentInputHost::SetLocateTarget(std::int32_t tick) {
  m_doc.Services().SetLocatePosition(tick);
}

void DocumentInputHost::SetStartPosition(std::int32_t tick) {
  m_doc.Services().SetResumePosition(tick);
}

void DocumentInputHost::SetCommandIndex(std::int32_t index) {
  m_doc.Services().SetCommandIndex(index);
}

void DocumentInputHost::Post(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  m_doc.Services().PostNotify(message, wParam, lParam);
}

void DocumentInputHost::QueueRecordReady(std::vector<std::uint8_t> bitmap) {
  m_doc.QueueRecordReady(std::move(bitmap));
}

} // namespace hostmidi
