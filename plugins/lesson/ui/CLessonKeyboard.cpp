/*
 * Lights and draws the on-screen keys from two sources: the notes of the chosen parts as playback
 * time advances, and the keys played on the MIDI input. The player's calls change the lit and
 * pressed arrays and mark the keys concerned; a timer in the widget's thread turns the marks into
 * a repaint, so those threads need not touch the widget. Attach must come before Initialize, which
 * does nothing without a document. RebuildNoteLists supplies the entries that OnTime walks, so it
 * has to run again when the expected notes are replaced.
 */
#include "plugins/lesson/ui/CLessonKeyboard.h"

#include "plugins/lesson/CEKB_Doc.h"
#include "plugins/lesson/ui/CRgnBtn.h"
#include "plugins/lesson/ui/CommandTarget.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace lesson {

namespace {

/// The note lists in order: right hand, left hand, melody.
constexpr int kListSlots[3] = {kRightHand, kLeftHand, kMelody};
/// A note first seen this many ticks after its start is not lit.
constexpr LONGLONG kLateLight = 240;
constexpr BYTE kLampOn = 0x02;
constexpr BYTE kLampOff = 0x03;
// Handed to each key picture's Draw, pairing magenta with alpha 0.
const pictures::COLORALPHA kMagentaClear{RGB(255, 0, 255), 0.0f};

QRect ToQRect(const KeyRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

} // namespace

CLessonKeyboard::CLessonKeyboard(QWidget* parent) : QWidget(parent) {
  setFixedSize(kKeyboardWidth, kKeyboardHeight);
  m_repaint.setInterval(kCommandPollMs);
  connect(&m_repaint, &QTimer::timeout, this, [this] { FlushChanges(); });
  m_repaint.start();
}

CLessonKeyboard::~CLessonKeyboard() = default;

// Takes all three pointers or none: with one of them null it returns 0 and leaves the earlier ones
// in place.
int CLessonKeyboard::Attach(CEKB_Doc* document, LessonView* view, CPlayerAccess* access) {
  if (!document || !view || !access) return 0;
  m_doc = document;
  m_view = view;
  m_access = access;
  return 1;
}

// Loads the backgrounds of every range at once, so a later change of size only moves a pointer.
BOOL CLessonKeyboard::Create() {
  for (int size = 0; size < kRangeCount; ++size)
    if (!m_backgrounds[size].LoadFromResource(kLessonModule, RangeAt(size).background,
                                              pictures::kPngResourceType))
      return FALSE;
  return TRUE;
}

void CLessonKeyboard::ReadPartChannels(int channels[3]) const {
  int melody = -1, right = -1, left = -1, pedal = -1;
  m_doc->GetPartChannels(&melody, &right, &left, &pedal);
  // Reordered to right, left, melody, the order of kListSlots, so an index means the same part in
  // the channels and in the note lists. The pedal channel is dropped.
  channels[0] = right;
  channels[1] = left;
  channels[2] = melody;
}

void CLessonKeyboard::Initialize() {
  if (!m_doc) return;
  ReadPartChannels(m_partChannels);
  // The range comes first: both the background and the key pictures are chosen from it.
  m_range = &RangeFor(m_doc->Keys());
  m_lessonMode = m_doc->GetLessonMode();
  m_transpose = m_doc->Transpose();
  m_playing = (m_doc->TransportState() & 0x1) ? 1 : 0;
  SelectBackground();
  m_imagesLoaded = LoadKeyPictures();
  SetDisplayType(m_doc->DisplayType());
}

void CLessonKeyboard::SelectBackground() {
  // The distance from the table's first entry is the background's index, so m_range must point
  // into the table that RangeAt reads.
  m_background = &m_backgrounds[m_range - &RangeAt(0)];
}

// Releases the old set first, as the pictures depend on the range. A failure leaves the set partly
// filled; the callers keep the result in m_imagesLoaded, and paintEvent then draws no keys.
BOOL CLessonKeyboard::LoadKeyPictures() {
  for (pictures::CPngImage& picture : m_keys) picture.Release();
  for (int o = 0; o < kOutlineCount; ++o)
    for (int l = 0; l < kWhiteLooks; ++l) {
      const auto outline = static_cast<KeyOutline>(o);
      const auto look = static_cast<KeyLook>(l);
      if (!HasLook(outline, look)) continue;
      if (!m_keys[PictureSlot(outline, look)].LoadFromResource(
              kLessonModule, PictureId(*m_range, outline, look), pictures::kPngResourceType))
        return FALSE;
    }
  return TRUE;
}

void CLessonKeyboard::SetKeyCount(int, int count) {
  m_range = &RangeFor(count);
  SelectBackground();
  m_imagesLoaded = LoadKeyPictures();
  update();
}

void CLessonKeyboard::SetDisplayType(int type) {
  // Type 1 is the style without a keyboard; every other value shows it.
  m_shown = type != 1;
  update();
}

void CLessonKeyboard::SetLessonMode(DWORD mode) {
  // Held keys are forgotten only when the old or the new mode is LESSON_TIMING. Between two other
  // modes they stay pressed and only the lit keys are cleared.
  if (mode != LESSON_TIMING && m_lessonMode != LESSON_TIMING) ClearKeys(1, 0);
  else ClearKeys(1, 1);
  m_lessonMode = mode;
}

void CLessonKeyboard::ClearKeys(int lit, int pressed) {
  for (int n = 0; n < 128; ++n) {
    if (lit) m_lit[n] = 0;
    if (pressed) m_pressed[n] = 0;
  }
  if (lit || pressed) MarkAll();
}

void CLessonKeyboard::SetGuideLit(int note, int on) {
  if (note < 0 || note > 127) return;
  m_lit[note] = on ? 1 : 0;
  MarkKey(note);
}

void CLessonKeyboard::SuspendForPartChange(int on) {
  if (on) {
    // Only the lit keys go; keys the player is holding remain recorded as pressed.
    ClearKeys(1, 0);
    m_suspended = true;
    m_active = false;
    return;
  }
  // Must precede the OnTime call below, because the old entries index the former buffers. The
  // lists are rebuilt even when disconnected, but the keyboard then stays suspended.
  RebuildNoteLists();
  if (!m_doc || !m_doc->IsConnected()) return;
  m_suspended = false;
  m_active = true;
  m_guideChannel = m_doc->GuideChannel();
  LONGLONG position = 0;
  // Lights at once the notes that have just begun at the current position instead of waiting for
  // the next time report.
  if (m_access->GetPosition(&position)) OnTime(position);
  MarkAll();
}

void CLessonKeyboard::RebuildNoteLists() {
  for (int list = 0; list < 3; ++list) {
    std::vector<KeyNoteRef>& refs = m_lists[list];
    refs.clear();
    refs.shrink_to_fit();
    const NoteBuffer* notes = m_doc ? m_doc->ExpectedNotes(kListSlots[list]) : nullptr;
    if (!notes) continue;
    // Each entry keeps an index into the buffer rather than a pointer, and starts as not shown.
    // The readers check the index against the buffer's present size.
    for (DWORD i = 0; i < notes->events.size(); ++i)
      if (IsNoteOn(notes->events[i])) refs.push_back({i, notes->events[i].byPost1, 0});
  }
}

const NoteBuffer* CLessonKeyboard::ListNotes(int list) const {
  return m_doc->ExpectedNotes(kListSlots[list]);
}

// ---- Notices ----------------------------------------------------------------------------------

void CLessonKeyboard::OnLessonNotify(int code, const tagMPMSG&) {
  if (!m_doc) return;
  const bool connected = m_doc->IsConnected();
  // Codes 2 and 3 are the start and stop of playback, 8 and 9 switch the loop on and off, and 10
  // reads the transposition again.
  switch (code) {
  case 1: {
    int channels[3];
    ReadPartChannels(channels);
    // With the same channels as before nothing is cleared, so the lit keys do not flicker.
    if (std::equal(channels, channels + 3, m_partChannels)) return;
    ClearKeys(1, 0);
    std::copy(channels, channels + 3, m_partChannels);
    if (m_lessonMode != LESSON_OFF && connected)
      for (const auto& refs : m_lists)
        for (const KeyNoteRef& ref : refs)
          if (ref.shown) m_lit[ref.note] = 1;
    MarkAll();
    return;
  }
  case 2:
    m_playing = 1;
    if (m_loop && connected) {
      m_access->GetPosition(&m_lastLoopTime);
      // The bounds are read afresh at each start; if the player gives none, the loop is dropped.
      LoopRange loop{};
      if (m_access->GetLoop(&loop)) {
        m_loopStart = loop.start;
        m_loopEnd = loop.end;
      } else {
        m_loop = 0;
      }
    }
    return;
  case 3:
    m_playing = 0;
    if (connected && m_lessonMode == LESSON_OFF) {
      // FollowPart lights only entries not yet shown, so without this reset a note cut off by the
      // stop would stay dark at the next start.
      for (auto& refs : m_lists)
        for (KeyNoteRef& ref : refs) ref.shown = 0;
      m_access->SetGuideLamps(m_doc->KeyboardPort(), false);
      m_access->SetGuideLamps(m_doc->KeyboardPort(), true);
      ClearKeys(1, 0);
    }
    return;
  case 8: m_loop = 1; return;
  case 9: m_loop = 0; return;
  case 10: m_transpose = m_doc->Transpose(); return;
  default: return;
  }
}

// ---- The player's threads ---------------------------------------------------------------------

void CLessonKeyboard::OnPartEvent(DWORD batchKind, DWORD cursor, tagMPEVENT* event) {
  if (!event || !m_doc || !m_doc->IsConnected()) return;
  // The kinds are flags, tested separately: a batch carrying both has its event forwarded and also
  // taken as a key press or release.
  if (batchKind & kBatchSong) ForwardPartEvent(cursor, *event);
  if (batchKind & kBatchInput) OnKeyInput(*event);
}

void CLessonKeyboard::ForwardPartEvent(DWORD cursor, const tagMPEVENT& event) {
  if (m_lessonMode != LESSON_OFF) return;
  tagMPEVENT copy = event;
  copy.dwPortID = m_doc->KeyboardPort();
  copy.dwCh = static_cast<DWORD>(m_guideChannel);
  const int lamp = event.byPost1 + m_transpose;
  if (IsKeyPress(event)) {
    // A small velocity replaces the original one. It must not be 0, since MIDI treats a note-on
    // with velocity 0 as a release.
    copy.byPost2 = 2;
    m_doc->InsertBatchEvent(cursor, copy);
    // A transposition that takes the note below 0 drops the lamp records only; the note itself is
    // still sent.
    if (lamp >= 0) {
      InsertLampRecord(copy, event.rtTime, kLampOn, lamp);
      // With a known length the lamp's end is queued together with its start: a note at 1000
      // lasting 480 goes out at 1480. Without one, the separate release event below puts it out.
      if (event.lLength > 0) InsertLampRecord(copy, event.rtTime + event.lLength, kLampOff, lamp);
    }
    return;
  }
  m_doc->InsertBatchEvent(cursor, copy);
  if (lamp >= 0) InsertLampRecord(copy, event.rtTime, kLampOff, lamp);
}

void CLessonKeyboard::InsertLampRecord(const tagMPEVENT& event, LONGLONG time, BYTE command,
                                       int note) {
  // The batch copies long data, so the record's bytes may live on the stack.
  BYTE data[] = {0x43, 0x73, 0x01, 0x50, 0x14, 0x00, command, static_cast<BYTE>(note), 0xF7};
  tagMPEVENT record{};
  record.eStatus = MPSYS_EX1;
  record.rtTime = time;
  record.eTimeFormat = event.eTimeFormat;
  record.dwPortID = event.dwPortID;
  record.dwCh = event.dwCh;
  record.dwTrackID = event.dwTrackID;
  record.dwSize = sizeof data;
  record.pData = data;
  m_doc->InsertBatchEvent(0, record);
}

void CLessonKeyboard::OnKeyInput(const tagMPEVENT& event) {
  const int note = event.byPost1;
  // The byte can hold up to 255, but the key arrays have 128 entries.
  if (note >= 128) return;
  m_pressed[note] = IsKeyPress(event) ? 1 : 0;
  // A key outside the shown range is still recorded as pressed, so it is drawn if the range grows
  // while it is held; it just needs no repaint now.
  if (note < m_range->lowest || note > m_range->highest) return;
  MarkKey(note);
  // The held white key to the right shows or loses the shadow this key casts.
  if (!IsBlackKey(note) && note < m_range->highest) {
    const int right = RightWhiteNeighbour(note);
    if (right <= m_range->highest && m_pressed[right]) MarkKey(right);
  }
}

void CLessonKeyboard::OnTime(LONGLONG time) {
  if (!m_doc || !m_doc->IsConnected() || m_lessonMode != LESSON_OFF || !m_playing) return;
  if (m_loop) {
    if (time >= m_loopStart && time <= m_loopEnd) {
      // Time running backwards inside the loop means playback has wrapped: in a loop from 1000 to
      // 3000, 1010 after 2990. WrapPart has to run before FollowPart, because it needs the shown
      // flags from before the jump.
      if (time < m_lastLoopTime)
        for (int list = 0; list < 3; ++list)
          if (PartChosen(list)) WrapPart(list, time);
      m_lastLoopTime = time;
    } else {
      // Zero keeps the next entry into the loop from being taken for a wrap.
      m_lastLoopTime = 0;
    }
  }
  for (int list = 0; list < 3; ++list)
    if (PartChosen(list)) FollowPart(list, time);
}

void CLessonKeyboard::FollowPart(int list, LONGLONG time) {
  const NoteBuffer* notes = ListNotes(list);
  if (!notes || notes->events.empty() || m_lists[list].empty()) return;
  // Two entries of one pitch can start and end in the same pass. This array keeps a start already
  // handled from being put out by an end later in the list.
  BYTE litNow[128] = {};
  for (KeyNoteRef& ref : m_lists[list]) {
    if (ref.eventIndex >= notes->events.size()) continue;
    const tagMPEVENT& e = notes->events[ref.eventIndex];
    const LONGLONG length = std::max<LONGLONG>(e.lLength, 0);
    const bool sounds = e.rtTime <= time && time < e.rtTime + length;
    // 0 is silent, 1 sounds and began at most 240 ticks ago, 255 sounds but began earlier. 255
    // changes nothing: a lit note stays lit and an unlit one stays dark. A note from 1000 to 1960
    // first seen at 1200 is lit; first seen at 1300 it is not. The end is exclusive, so at 1960 it
    // is silent.
    const int value = !sounds ? 0 : (time - e.rtTime > kLateLight ? 255 : 1);
    if (ref.shown == 0 && value == 1) {
      ref.shown = 1;
      litNow[ref.note] = 1;
      m_lit[ref.note] = 1;
      MarkKey(ref.note);
    } else if (ref.shown == 1 && value == 0) {
      ref.shown = 0;
      if (litNow[ref.note] == 1) continue;  // another entry of the note lights it
      m_lit[ref.note] = 0;
      MarkKey(ref.note);
    }
  }
}

// Puts out the key lamps left over from before the jump. In the array 255 means leave alone, 1
// keep lit and 0 switch off.
void CLessonKeyboard::WrapPart(int list, LONGLONG time) {
  const NoteBuffer* notes = ListNotes(list);
  if (!notes) return;
  BYTE lamps[128];
  std::fill(std::begin(lamps), std::end(lamps), BYTE{255});
  for (const KeyNoteRef& ref : m_lists[list]) {
    if (ref.eventIndex >= notes->events.size()) continue;
    const tagMPEVENT& e = notes->events[ref.eventIndex];
    const LONGLONG end = e.rtTime + std::max<LONGLONG>(e.lLength, 0);
    if (e.rtTime <= time && time <= end) {
      lamps[ref.note] = time - e.rtTime <= kLateLight ? 1 : 0;
    } else if (e.rtTime > time && end >= m_loopEnd && ref.shown && lamps[ref.note] != 1) {
      lamps[ref.note] = 0;
    }
  }
  for (int note = m_range->lowest; note <= m_range->highest; ++note)
    if (lamps[note] == 0) m_access->KeyLampOff(m_doc->KeyboardPort(), note);
}

// ---- Drawing ----------------------------------------------------------------------------------

void CLessonKeyboard::MarkKey(int note) {
  // One bit per note in two 64-bit words: note 70 is bit 6 of word 1. The atomic OR keeps marks
  // set by several threads from overwriting each other. Callers change the key's state before
  // marking it.
  m_changed[note >> 6].fetch_or(std::uint64_t{1} << (note & 63));
}

QRegion CLessonKeyboard::TakeChangedArea() {
  QRegion area;
  if (m_allChanged.exchange(false)) area = QRegion(rect());
  for (int word = 0; word < 2; ++word) {
    // Reads and clears in one step, so a mark set during the walk stays for the next tick.
    std::uint64_t bits = m_changed[word].exchange(0);
    for (int bit = 0; bits; ++bit, bits >>= 1) {
      KeyRect key{};
      // Keys outside the current range have no rectangle and are skipped.
      if ((bits & 1) && KeyRectOf(*m_range, word * 64 + bit, &key)) area += ToQRect(key);
    }
  }
  return area;
}

void CLessonKeyboard::FlushChanges() {
  const QRegion area = TakeChangedArea();
  if (!area.isEmpty()) update(area);
}

KeyLook CLessonKeyboard::LookOfKey(int note) const {
  const int left = LeftWhiteNeighbour(note);
  // A negative neighbour means there is no white key to the left, and it must not be used as an
  // index.
  const bool leftPressed = left >= 0 && m_pressed[left];
  return LookOf(IsBlackKey(note), m_pressed[note] != 0, m_lit[note] != 0, leftPressed,
                note == m_range->lowest);
}

void CLessonKeyboard::paintEvent(QPaintEvent*) {
  if (!m_shown) return;
  QPainter painter(this);
  pictures::DeviceContext dc;
  dc.painter = &painter;
  if (m_background) m_background->Draw(&dc, 0, 0);
  // The background is drawn in any case; the keys also need a connection, an active unsuspended
  // keyboard and a full set of pictures.
  if (!m_doc || !m_doc->IsConnected() || m_suspended || !m_imagesLoaded || !m_active) return;
  for (int note = m_range->lowest; note <= m_range->highest; ++note) {
    // Keys at rest are part of the background, so only pressed or lit ones are drawn over it.
    if (!m_pressed[note] && !m_lit[note]) continue;
    KeyRect key{};
    KeyRectOf(*m_range, note, &key);
    const pictures::CPngImage& picture = m_keys[PictureSlot(OutlineOf(*m_range, note), LookOfKey(note))];
    picture.Draw(&dc, key.left, key.top, key.Width(), key.Height(), 1.0f, &kMagentaClear, 1);
  }
}

} // namespace lesson
