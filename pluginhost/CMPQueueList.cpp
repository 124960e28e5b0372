/*
 * Moves the nodes of a receiving queue into this one, entering the source's section before its
 * own. DispatchThru also copies notes into Sounding with their length in ticks, which
 * TakeDueNoteOffs later counts down into note-offs. Media events have their text split by
 * RunMediaCommand and passed to the hook that SetMediaCommand installs.
 */
#include "pluginhost/CMPQueueList.h"

#include "platform/sys/ServiceSlot.h"
#include "pluginhost/MediaCommand.h"
#include "song/CVelmoDoc.h"

#include <algorithm>

namespace pluginhost {

namespace {

IMediaCommand g_noMediaCommand;
sys::ServiceSlot<IMediaCommand> g_mediaCommand(g_noMediaCommand);

/// The longest path a media command is given, as the program's media player accepts it.
constexpr std::size_t kMaxMediaPath = 260;

void RunMediaCommand(const tagMPEVENT& e) {
  if (!e.pData || e.dwSize == 0) return;
  // The text ends at the first zero byte, or at dwSize when there is none, so the search stays
  // inside the data.
  const std::string_view text(reinterpret_cast<const char*>(e.pData),
                              std::find(e.pData, e.pData + e.dwSize, 0) - e.pData);
  const std::size_t space = text.find(' ');
  // "play my clip.avi" splits into "play" and "my clip.avi"; later spaces belong to the path.
  if (space == std::string_view::npos) return;
  const std::string_view path = text.substr(space + 1);
  // A path that is too long drops the command instead of being cut.
  if (path.size() > kMaxMediaPath) return;
  GetMediaCommand().Run(text.substr(0, space), path);
}

} // namespace

IMediaCommand& GetMediaCommand() { return g_mediaCommand.Get(); }

IMediaCommand* SetMediaCommand(IMediaCommand* hook) { return g_mediaCommand.Set(hook); }

bool CMPQueueList::Detach(CMPEventQueue& source) {
  if (source.IsEmpty()) return true;
  sys::CriticalSectionLock sourceLock(source.Section());
  sys::CriticalSectionLock lock(Section());
  while (CMPEventNode* node = source.TakeHead()) AddTail(node);
  return true;
}

// Without a document nothing is moved and `source` keeps its nodes.
void CMPQueueList::DispatchThru(CMPEventQueue& source) {
  if (!Document()) return;
  sys::CriticalSectionLock sourceLock(source.Section());
  sys::CriticalSectionLock lock(Section());
  CFloatPointList& tracks = Tracks();
  while (CMPEventNode* node = source.TakeHead()) {
    tagMPEVENT& e = node->event;
    const std::int32_t index = TrackIndexOf(e);
    const bool known = tracks.Has(index);
    const bool sysEx = e.eStatus == MPSYS_EX1 || e.eStatus == MPSYS_EX2;
    // Note ends of a silent track are dropped as well. Events of an unknown track pass, but leave
    // the activity counts alone.
    if (known && tracks.IsSilent(index) && !(sysEx && index == 0)) {
      m_pool.Give(node);
      continue;
    }
    if (e.eStatus == MPNOTE_ON && e.byPost2 != 0 && e.lLength > 0) {
      Sounding().Add(e);
      // Cleared only after Sounding has copied the length, since the copy needs it for the
      // countdown.
      e.lLength = 0;
      if (known) tracks.Raise(index, e.byPost2);
    } else if (e.eStatus == MPSEQLONG && e.dwSize > 8 && e.pData && e.pData[0] == 0) {
      // A long sequencer event that carries a note: its note-on part sounds.
      tagMPEVENT note = e;
      note.eStatus = MPNOTE_ON;
      note.byPost1 = e.pData[1];
      note.byPost2 = e.pData[2];
      note.byPost3 = e.pData[3];
      // Lowest byte first: 44, 1, 0, 0 gives 300. The size test above guarantees that these bytes
      // exist.
      note.lLength = static_cast<LONG>(DWORD{e.pData[4]} | DWORD{e.pData[5]} << 8 |
                                       DWORD{e.pData[6]} << 16 | DWORD{e.pData[7]} << 24);
      Sounding().Add(note);
      if (known) tracks.Raise(index, note.byPost2);
    } else if (e.eStatus == MPMCI) {
      RunMediaCommand(e);
    } else if (e.eStatus == MPNOTE_OFF || (e.eStatus == MPNOTE_ON && e.byPost2 == 0)) {
      if (known) tracks.Lower(index, true);
    }
    AddTail(node);
  }
}

} // namespace pluginhost
