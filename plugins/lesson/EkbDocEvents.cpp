// CEKB_Doc: notifications, the song time and the event batches.
#include "plugins/lesson/CEKB_Doc.h"

#include "player/ProjectValueKeys.h"
#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/CGuide.h"

namespace lesson {

namespace {

constexpr DWORD kNoteEvents = MPNOTE_ON | MPNOTE_OFF;

/// The notice of a transport change from `before` to `now`; 0 for none.
int TransportNotice(DWORD before, DWORD now) {
  // Bits 0x1, 0x2 and 0x10 are judged by their change, 0x4 and 0x8 by their present value. The
  // first match wins, so the order sets the priority: going from 0 to 0x3 gives 2, and from 0x3 to
  // 0x2 gives 3, although bit 0x2 stayed set.
  const auto rose = [&](DWORD bit) { return (now & bit) && !(before & bit); };
  const auto fell = [&](DWORD bit) { return !(now & bit) && (before & bit); };
  if (rose(0x1)) return 2;
  if (fell(0x1)) return 3;
  if ((now & 0x2) && (before & 0x2)) return 6;
  if (fell(0x2)) return 7;
  if (rose(0x10)) return 8;
  if (fell(0x10)) return 9;
  if (now & 0x4) return 5;
  if (now & 0x8) return 4;
  return 0;
}

/// Walks the note events of `list`; `visit(cursor, event)` sees each. E_FAIL when a walk
/// call fails.
template <class Visit>
HRESULT WalkNotes(IMPEventList* list, Visit&& visit) {
  // `position` names the event just read and `cursor` the one to read next; 0 in either ends the
  // walk. The next cursor is fetched before the visit, so a visitor can delete the event it is
  // given.
  DWORD position = 0;
  DWORD cursor = 0;
  tagMPEVENT event{};
  HRESULT hr = list->MPGetFirst(&position, &event, &cursor, kNoteEvents);
  while (SUCCEEDED(hr)) {
    if (position == 0) return S_OK;
    visit(position, event);
    if (cursor == 0) return S_OK;
    // Visitors may change the event they receive, so each read starts from an empty record.
    event = tagMPEVENT{};
    hr = list->MPGetNext(&position, &event, &cursor, kNoteEvents);
  }
  return E_FAIL;
}

} // namespace

// Besides choosing the notice number (0 for none), this refreshes m_transpose and
// m_transportState, so it has to run even when no notice will be posted.
int CEKB_Doc::Classify(const tagMPMSG& m) {
  const GUID& type = m.guidType;
  if (type == MPMSG_SETUP_SENT) return 21;
  if (type == MPMSG_TRANSPOSE_CHANGED) {
    m_transpose = ReadTranspose();
    return 10;
  }
  if (type == MPMSG_TIME_CONTEXT_CHANGED) return 19;
  if (type == GUIDE_CHANNEL) return 17;
  if (type == PART_PRIORITY) return 18;
  if (type == MPMSG_TRANSPORT_CHANGED) {
    // Swapping and fetching the old value in one step ensures each change is compared with the
    // state it replaced.
    const DWORD before = m_transportState.exchange(m.dwValue);
    return TransportNotice(before, m.dwValue);
  }
  if (type == MPMSG_DATA_CHANGED) {
    if (m.eType == MPDATA_TRACK) {
      if (m.dwFlags & 0x2000) return 12;
      if (m.dwFlags & 0x1000) return 13;
      if (m.dwFlags & MPFLAG_INSERTED) return 0;
      // Deleting or moving a track matters only if it is one of the part tracks; those go on to
      // the tests below.
      if (m.dwFlags & (MPFLAG_DELETED | MPFLAG_MOVED)) {
        const DWORD track = m.SrcId.dwTrackID;
        if (std::find(std::begin(m_partTrackIds), std::end(m_partTrackIds), track) ==
            std::end(m_partTrackIds))
          return 0;
      }
      if (m.dwFlags & (MPFLAG_COPIED | MPFLAG_EVENTS_CHANGED)) return 0;
      return (m.dwFlags & 0x80) ? 10 : 14;
    }
    if (m.eType == MPDATA_BLOCK && !(m.dwFlags & 0x2000)) return 15;
    if (m.eType == MPDATA_EVENT && !(m.dwFlags & 0x2000)) return 16;
    return 0;
  }
  if (type == MPMSG_UNDO_CHANGED) return 20;
  return 0;
}

HRESULT CEKB_Doc::MPNotify(tagMPMSG* message) {
  LessonView* view = GetView();
  if (!message || !m_connected || !view) return S_OK;
  // Classified before m_closing is tested, so the stored transport state stays current while the
  // lesson closes.
  const int code = Classify(*message);
  if (code >= 1 && !m_closing) view->PostNotice(code, *message);
  return S_OK;
}

HRESULT CEKB_Doc::MPOnTime(LONGLONG time) {
  if (!m_connected) return S_OK;
  // MPProcess takes the same lock, so a time tick never runs in the middle of an event batch.
  sys::CriticalSectionLock hold(m_lessonLock);
  LessonView* view = GetView();
  if (!view) return S_OK;
  if (LessonKeyboard* keyboard = view->Keyboard()) keyboard->OnTime(time);
  view->Guide().OnTime(time);
  view->Grade().OnTime(time);
  return S_OK;
}

HRESULT CEKB_Doc::MPProcess(IMPEventList* list, void* window) {
  if (!list || !window) return S_OK;
  sys::CriticalSectionLock hold(m_lessonLock);
  LessonView* view = GetView();
  m_eventList = list;
  if (!view) return S_OK;
  const DWORD kind = static_cast<const MPBatchWindow*>(window)->batchKind;
  // A batch that carries both kinds is handled as song events only.
  if (kind & kBatchSong) return ProcessSongEvents(list, window, *view);
  if (kind & kBatchInput) return ProcessInputEvents(list, window, *view);
  return S_OK;
}

HRESULT CEKB_Doc::ProcessSongEvents(IMPEventList* list, void*, LessonView& view) {
  if (m_reloading) return S_OK;
  const bool anyPart = FirstPartChannel() != -1;
  return WalkNotes(list, [&](DWORD cursor, tagMPEVENT& event) {
    const int channel = static_cast<int>(event.dwCh);
    const bool onPart = std::find(std::begin(m_partChannels), std::end(m_partChannels), channel) !=
                        std::end(m_partChannels);
    // Deleted before the receivers run, because the guide may insert the note again at this
    // cursor. `event` is a copy and stays usable. Notes on the guide channel are removed even when
    // no part uses that channel, provided some part has a channel.
    if ((anyPart && channel == m_guideChannel) || onPart) list->MPDeleteEvent(cursor);
    if (!onPart) return;
    if (LessonKeyboard* keyboard = view.Keyboard()) keyboard->OnPartEvent(kBatchSong, cursor, &event);
    view.Grade().OnPartEvent(kBatchSong, cursor, &event);
    view.Guide().OnPartEvent(kBatchSong, cursor, &event);
  });
}

HRESULT CEKB_Doc::ProcessInputEvents(IMPEventList* list, void*, LessonView& view) {
  return WalkNotes(list, [&](DWORD cursor, tagMPEVENT& event) {
    // While closing, played notes are removed from the batch and reach no receiver.
    if (m_closing) {
      list->MPDeleteEvent(cursor);
      return;
    }
    view.PassNoteToDialog(event);
    LessonKeyboard* keyboard = view.Keyboard();
    if (keyboard && m_lessonMode != LESSON_TIMING) keyboard->OnPartEvent(kBatchInput, cursor, &event);
    view.Grade().OnPartEvent(kBatchInput, cursor, &event);
    view.Guide().OnPartEvent(kBatchInput, cursor, &event);
    // Has to come last: it removes the key's own event from the batch and depends on the
    // m_resumedByKey flag that the guide's OnPartEvent may just have set.
    if (m_lessonMode == LESSON_TIMING) view.Guide().AfterTimingInput(cursor, &event);
  });
}

} // namespace lesson
