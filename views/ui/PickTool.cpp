/*
 * Turns a click on a block into an audition: mute the rest, locate, play, then wait in the pane's
 * pick loop, whose completion stops and restores the mutes. HitTest has to run first, because it
 * selects the block that the muting goes by.
 */
#include "views/ui/PickTool.h"

#include "song/CVelmoDoc.h"
#include "views/model/AuditionMutes.h"

namespace views {

namespace {

constexpr std::uint32_t kPlay = 1, kStop = 0;

} // namespace

void SongTransport::Locate(std::int32_t tick) { m_doc.Locate(tick); }
void SongTransport::Play() { m_doc.SetTransportState(kPlay); }
void SongTransport::Stop() { m_doc.SetTransportState(kStop); }

void CPickTool::OnButtonDown(DWORD flags, int x, int y) {
  const std::optional<BlockHit> hit = Pane().HitTest(flags, x, y);
  if (hit && (hit->zone & 0xFFFF)) Audition(Pane().TickAtX(x));
}

void CPickTool::Audition(std::int32_t tick) {
  // Captured by value below, since the completion may run after this method has returned.
  std::vector<song::Position> unmuted;
  {
    song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
    unmuted = MuteForAudition(m_doc);
  }
  m_transport.Locate(tick);
  m_transport.Play();
  Pane().RunPickLoop([this, tick] { m_transport.Locate(tick); },
                     [this, unmuted](bool) {
                       m_transport.Stop();
                       song::SongLockHold hold(m_doc.Lock(), song::CSongLock::Exclusive);
                       RestoreAfterAudition(m_doc, unmuted);
                     });
}

} // namespace views
