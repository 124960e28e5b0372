// CVersepaneDocument: capo, transposition, high position and guitar view.
#include "plugins/lyrics/CVersepaneDocument.h"

#include "plugins/lyrics/ProjectValues.h"

namespace lyrics {

// The null and connection checks run before the store is touched, and *high is written only when
// the read succeeds, so a caller's preset value survives a failure.
HRESULT CVersepaneDocument::ReadHighPosition(BOOL* high) {
  if (!high) return E_POINTER;
  if (!m_connected) return E_INVALIDARG;
  bool value = false;
  const HRESULT hr = lyrics::ReadHighPosition(GetParameters(), value);
  if (SUCCEEDED(hr)) *high = value ? TRUE : FALSE;
  return hr;
}

HRESULT CVersepaneDocument::ReadCapo(BYTE* capo) {
  if (!capo) return E_POINTER;
  if (!m_connected) return E_INVALIDARG;
  return lyrics::ReadCapo(GetParameters(), *capo);
}

HRESULT CVersepaneDocument::ReadTranspose(int* semitones) {
  if (!semitones) return E_POINTER;
  if (!m_connected) return E_INVALIDARG;
  return lyrics::ReadTranspose(GetParameters(), *semitones);
}

// Both sides are compared as truth values, so any nonzero BOOL matches a stored true. An equal
// value is neither written nor marked as a modification; a failed read goes on to the write.
void CVersepaneDocument::WriteHighPosition(BOOL high) {
  BOOL stored = FALSE;
  if (SUCCEEDED(ReadHighPosition(&stored)) && (stored != FALSE) == (high != FALSE)) return;
  if (SUCCEEDED(StoreHighPosition(GetParameters(), high != FALSE))) SetModifiedFlag();
}

// The capo is first reduced to 0..11, so -1 is stored as 11. In high position a readable stored
// capo is left as it is, and m_capo may then differ from the store.
void CVersepaneDocument::WriteCapo(int capo) {
  const BYTE value = static_cast<BYTE>(Modulo12(capo));
  BYTE stored = 0;
  const bool have = SUCCEEDED(ReadCapo(&stored));
  if (have && (stored == value || m_highPosition)) return;
  if (SUCCEEDED(StoreCapo(GetParameters(), value))) SetModifiedFlag();
}

// Must run after a change to the transposition, the capo or high position, since m_playingKey is a
// cached result. With a song key of C, transposition 3 and capo 5, the key moves by -2 to B flat.
void CVersepaneDocument::RecomputePlayingKey() {
  m_playingKey = lyrics::PlayingKey(m_texts.keys.KeyAt(m_displayTick), m_transposition, m_capo,
                                    m_highPosition);
}

// Keeps the page's first element, so new spellings do not turn the page. Without a measure the
// chords are still respelled, but false is returned before any layout.
bool CVersepaneDocument::RespellAndLayout() {
  m_elements.RespellChords(*this);
  if (!m_measure) return false;
  if (!m_page.LayoutPage(Context(), m_page.FirstElement()) || !LayoutNextPage()) return false;
  FindCurrentLine();
  return true;
}

bool CVersepaneDocument::SetGuitarView(int guitarView) {
  sys::CriticalSectionLock hold(DocumentLock());
  if (guitarView == m_guitarView) return true;
  m_guitarView = guitarView;
  const bool laid = RespellAndLayout();
  SetModifiedFlag();
  return laid;
}

bool CVersepaneDocument::OnHighPositionChanged() {
  sys::CriticalSectionLock hold(DocumentLock());
  BOOL high = FALSE;
  if (FAILED(ReadHighPosition(&high))) high = FALSE;
  if ((high != FALSE) == m_highPosition) return true;
  m_highPosition = high != FALSE;
  // Steps made in high position may have stayed out of the store, so leaving it takes the stored
  // capo again.
  if (!m_highPosition) {
    BYTE capo = 0;
    if (FAILED(ReadCapo(&capo))) return false;
    m_capo = Modulo12(capo);
  }
  RecomputePlayingKey();
  return RespellAndLayout();
}

bool CVersepaneDocument::OnCapoChanged() {
  sys::CriticalSectionLock hold(DocumentLock());
  BYTE capo = 0;
  if (FAILED(ReadCapo(&capo))) return false;
  // A value that StepCapo has just stored equals m_capo already, so a change message for it ends
  // here without a new layout.
  if (Modulo12(capo) == m_capo) return true;
  m_capo = Modulo12(capo);
  RecomputePlayingKey();
  return RespellAndLayout();
}

bool CVersepaneDocument::OnTransposeChanged() {
  sys::CriticalSectionLock hold(DocumentLock());
  int transposition = 0;
  if (FAILED(ReadTranspose(&transposition))) return false;
  if (transposition == m_transposition) return true;
  // The capo follows the transposition, so the guitarist keeps playing the same shapes.
  m_capo = Modulo12(m_capo + transposition - m_transposition);
  // Assigned only after the capo formula has used the old value. Capo 3 with a change from 0 to 2
  // becomes 5, and the difference stays -3.
  m_transposition = transposition;
  m_soundingKey = m_texts.keys.KeyAt(m_displayTick);
  chords::TransposeKey(m_soundingKey, m_transposition);
  RecomputePlayingKey();
  const bool laid = RespellAndLayout();
  // Stored directly and not through WriteCapo, which would skip the write in high position.
  BYTE stored = 0;
  if (FAILED(ReadCapo(&stored)) || stored != m_capo)
    if (SUCCEEDED(StoreCapo(GetParameters(), static_cast<BYTE>(m_capo)))) SetModifiedFlag();
  return laid;
}

// Each call applies its step; without `release` only m_capo and the playing key move, and the
// store and layout wait for the releasing call.
bool CVersepaneDocument::StepCapo(int step, bool release) {
  sys::CriticalSectionLock hold(DocumentLock());
  m_capo = Modulo12(m_capo + step);
  RecomputePlayingKey();
  if (!release) return true;
  WriteCapo(m_capo);
  return RespellAndLayout();
}

bool CVersepaneDocument::StepPlayingKey(int step, bool release) {
  sys::CriticalSectionLock hold(DocumentLock());
  chords::TransposeKey(m_playingKey, step);
  // The capo is what lifts the played key to the sounding one: sounding C (0) and playing A (9)
  // give 0 - 9 + 12 = 3.
  m_capo = Modulo12(chords::KeyPitchClass(m_soundingKey) - chords::KeyPitchClass(m_playingKey) + 12);
  if (!release) return true;
  WriteCapo(m_capo);
  return RespellAndLayout();
}

} // namespace lyrics
