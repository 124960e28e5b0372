// CEKB_Doc: construction, settings, the part state and the notices' dispatch.
#include "plugins/lesson/CEKB_Doc.h"

#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/LessonIds.h"
#include "plugins/lesson/RegistryDword.h"

namespace lesson {

namespace {

/// Takes the name unless another handle holds it; null when it is held elsewhere.
std::unique_ptr<sys::NamedMutex> TakeName(const char* name) {
  // An existing name ends the attempt before Create, so the caller gets null and holds nothing.
  if (sys::NamedMutex::Open(name)) return nullptr;
  bool existed = false;
  auto handle = sys::NamedMutex::Create(name, &existed);
  if (existed) return nullptr;  // made by someone else between the two steps
  return handle;
}

// Returns the matching entry, so a stored value outside the list never reaches the members: a
// KB_Keys of 64 matches none of 49, 61, 76 and 88 and becomes 88.
int Accepted(DWORD value, std::initializer_list<int> allowed, int fallback) {
  for (int a : allowed)
    if (value == static_cast<DWORD>(a)) return a;
  return fallback;
}

} // namespace

// Missing a name does not stop construction: its pointer stays null, HoldsBothNames turns false
// and the settings are still loaded. The lesson name is tried first because m_lessonMutex is
// declared before m_localOffMutex.
CEKB_Doc::CEKB_Doc()
    : m_lessonMutex(TakeName(kLessonMutexName)), m_localOffMutex(TakeName(kLocalOffMutexName)) {
  LoadSettings();
}

// The notes go back through m_playerAccess, which as a member is still alive in the destructor
// body. Only the holder of both names writes the settings, so a second document that closes cannot
// overwrite those of the first.
CEKB_Doc::~CEKB_Doc() {
  for (NoteBuffer*& buffer : m_expected) {
    m_playerAccess.ReleaseNotes(buffer);
    buffer = nullptr;
  }
  if (HoldsBothNames()) SaveSettings();
}

void CEKB_Doc::FinalRelease() {
  if (!DisconnectBeforeDeletion(m_player != nullptr, [this] { MPDisconnect(); })) CBaseDoc::FinalRelease();
}

void CEKB_Doc::LoadSettings() {
  DWORD value = 0;
  m_steps = ReadRegistryDword(HKEY_CURRENT_USER, kLessonSettingsKey, "KB_Steps", &value)
                ? Accepted(value, {1, 3}, 1)
                : 1;
  m_keys = ReadRegistryDword(HKEY_CURRENT_USER, kLessonSettingsKey, "KB_Keys", &value)
               ? Accepted(value, {49, 61, 76, 88}, 88)
               : 88;
  // -1 marks a display type not set yet. Another value is kept, so a repeated call rereads the
  // steps and keys but not the display type.
  if (m_displayType == -1) {
    m_displayType = ReadRegistryDword(HKEY_CURRENT_USER, kLessonSettingsKey, "Display_Type", &value)
                        ? Accepted(value, {0, 1}, 0)
                        : 0;
  }
  m_stopPos = ReadRegistryDword(HKEY_LOCAL_MACHINE, kSharedSettingsKey, "StopPos", &value)
                  ? static_cast<int>(value)
                  : 120;
  m_resvPos = ReadRegistryDword(HKEY_LOCAL_MACHINE, kSharedSettingsKey, "ResvPos", &value)
                  ? static_cast<int>(value)
                  : 480;
}

void CEKB_Doc::SaveSettings() {
  WriteRegistryDword(HKEY_CURRENT_USER, kLessonSettingsKey, "KB_Steps", static_cast<DWORD>(m_steps));
  WriteRegistryDword(HKEY_CURRENT_USER, kLessonSettingsKey, "KB_Keys", static_cast<DWORD>(m_keys));
  WriteRegistryDword(HKEY_CURRENT_USER, kLessonSettingsKey, "Display_Type",
                     static_cast<DWORD>(m_displayType));
  WriteRegistryDword(HKEY_LOCAL_MACHINE, kSharedSettingsKey, "StopPos", static_cast<DWORD>(m_stopPos));
  WriteRegistryDword(HKEY_LOCAL_MACHINE, kSharedSettingsKey, "ResvPos", static_cast<DWORD>(m_resvPos));
}

void CEKB_Doc::SetView(LessonView* view) {
  // Under the lock: the player's threads read the view inside it, so none still uses the
  // old one once this returns.
  sys::CriticalSectionLock hold(m_lessonLock);
  m_view = view;
}

void CEKB_Doc::HandleNotice(int code, const tagMPMSG& message) {
  // A notice that arrives without a view is dropped whole, thru check included. The check comes
  // first and outside the lesson lock, so the components meet a thru state already updated.
  if (!GetView()) return;
  CheckThruFor(code);
  NotifyComponents(code, message);
}

// A thru state of 1 ends the checking for as long as it stays; a failed check leaves 0 and is
// tried again at the next code 3, 6 or 7.
void CEKB_Doc::CheckThruFor(int code) {
  if (m_thruState == 0 && (code == 3 || code == 6 || code == 7))
    m_thruState = CheckMidiThru() ? 1 : 0;
}

void CEKB_Doc::NotifyComponents(int code, const tagMPMSG& message) {
  LessonView* view = GetView();
  if (!view) return;
  sys::CriticalSectionLock hold(m_lessonLock);
  if (LessonKeyboard* keyboard = view->Keyboard()) keyboard->OnLessonNotify(code, message);
  view->Grade().OnLessonNotify(code, &message);
  view->Guide().OnLessonNotify(code, &message);
}

void CEKB_Doc::SetPartChannels(int melody, int right, int left, int pedal) {
  m_partChannels[kMelody] = melody;
  m_partChannels[kRightHand] = right;
  m_partChannels[kLeftHand] = left;
  m_partChannels[kPedal] = pedal;
}

void CEKB_Doc::GetPartChannels(int* melody, int* right, int* left, int* pedal) const {
  if (melody) *melody = m_partChannels[kMelody];
  if (right) *right = m_partChannels[kRightHand];
  if (left) *left = m_partChannels[kLeftHand];
  if (pedal) *pedal = m_partChannels[kPedal];
}

void CEKB_Doc::GetSavedPartChannels(int* melody, int* right, int* left, int* pedal) const {
  if (melody) *melody = m_savedPartChannels[kMelody];
  if (right) *right = m_savedPartChannels[kRightHand];
  if (left) *left = m_savedPartChannels[kLeftHand];
  if (pedal) *pedal = m_savedPartChannels[kPedal];
}

// Slot order decides, not the channel number: {-1, 3, 2, -1} gives 3, the right hand. -1 means no
// part has a channel.
int CEKB_Doc::FirstPartChannel() const {
  for (int channel : m_partChannels)
    if (channel != -1) return channel;
  return -1;
}

BOOL CEKB_Doc::LoadPartNotes(int part, int channel) {
  if (part < kMelody || part > kPedal) return FALSE;
  {
    // The judge may be reading the old notes on the transport thread.
    sys::CriticalSectionLock hold(m_lessonLock);
    // The slot is emptied before the new track is looked up, so each failure below leaves it null
    // and ExpectedNotes does not return the released buffer.
    m_playerAccess.ReleaseNotes(m_expected[part]);
    m_expected[part] = nullptr;
  }
  // Read the song without the lesson lock: the transport thread may hold the song lock while
  // it waits for ours.
  _MPTRACKINFO track{};
  if (!m_playerAccess.FindTrackByChannel(channel, &track)) return FALSE;
  NoteBuffer* buffer = nullptr;
  if (!m_playerAccess.LoadNotes(track.dwTrackNumber, &buffer)) return FALSE;
  // The transpose is added while the buffer is still private to this call, so the judge never sees
  // unshifted notes. The cast keeps the low eight bits: 60 with a transpose of -2 becomes 58.
  for (tagMPEVENT& event : buffer->events)
    event.byPost1 = static_cast<BYTE>(event.byPost1 + m_transpose);
  sys::CriticalSectionLock hold(m_lessonLock);
  m_expected[part] = buffer;
  return TRUE;
}

void CEKB_Doc::SetLessonMode(DWORD mode) {
  if (mode == m_lessonMode) return;
  m_lessonMode = mode;
  if (LessonView* view = GetView()) {
    if (LessonKeyboard* keyboard = view->Keyboard()) keyboard->SetLessonMode(mode);
    view->Grade().SetLessonMode(mode);
  }
}

void CEKB_Doc::SetScoring(BOOL on) {
  // CGrade often passes the value already set; the early return keeps such repeats from reaching
  // the guide.
  if (on == m_scoring) return;
  m_scoring = on;
  if (LessonView* view = GetView()) view->Guide().SetScoring(on);
}

// The cursor is ignored: the insertion passes 0 to the list, while DeleteBatchEvent passes its
// cursor on. Both return FALSE when m_eventList is null.
BOOL CEKB_Doc::InsertBatchEvent(DWORD, const tagMPEVENT& event) {
  return m_eventList && SUCCEEDED(m_eventList->MPInsertEvent(0, &event));
}

BOOL CEKB_Doc::DeleteBatchEvent(DWORD cursor) {
  return m_eventList && SUCCEEDED(m_eventList->MPDeleteEvent(cursor));
}

HRESULT CEKB_Doc::GetPages(CAUUID* pages) {
  return ListOnePage(pages, kClsidLessonPage);
}

HRESULT CEKB_Doc::MPGetFormats(DWORD* current, DWORD* second, DWORD* options) {
  if (!current || !second || !options) return E_POINTER;
  *current = MPTIME_MUSIC;
  *second = m_dataFormat;
  *options = 7;
  return S_OK;
}

HRESULT CEKB_Doc::MPSetFormat(DWORD format) {
  m_dataFormat = format;
  return S_OK;
}

} // namespace lesson
