// ChordFormModel: the display settings and the project values they are kept in.
#include "plugins/chordform/ChordFormModel.h"

#include "plugins/chordform/ProjectValues.h"

namespace chordform {

void ChordFormModel::ApplyCapoSetting(std::int32_t capo) {
  m_state.capoSetting = capo;
  if (m_state.high) return;  // the setting waits until open-position forms are chosen again
  m_state.capo = capo;
  m_state.dirty |= kDirtyCapo | kDirtyPlay;
  m_state.InvalidateDisplay();
}

void ChordFormModel::SetCapo(std::int32_t capo) { ApplyCapoSetting(capo); }

void ChordFormModel::SetPlayKey(const chords::KeySignature& key) {
  // Adding 12 keeps the difference from going negative: sounding C (0) played as A (9) gives (0 +
  // 12 - 9) % 12 = 3.
  ApplyCapoSetting((chords::KeyPitchClass(m_state.soundingKey) + 12 - chords::KeyPitchClass(key)) % 12);
}

void ChordFormModel::SetHighPosition(bool high) {
  m_state.high = high;
  m_state.capo = high ? 0 : m_state.capoSetting;
  m_state.dirty |= kDirtyCapo | kDirtyPlay | kDirtyHigh;
  // Comes after high and capo are set, because it derives from both whether the song's forms are
  // used.
  m_state.InvalidateDisplay();
}

void ChordFormModel::OnTransposeChanged() {
  LONG transposition = m_state.transposition;
  if (m_parameters)
    m_parameters->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof transposition, &transposition);
  if (transposition == m_state.transposition) return;
  // The capo moves with the song so that the key the guitarist plays in stays.
  m_state.capoSetting =
      ((transposition - m_state.transposition + m_state.capoSetting) % 12 + 12) % 12;
  // Updated only after the capo was worked out from the old value. The double remainder keeps the
  // result in 0..11: capo 1 with a transposition going from 0 to -3 gives -2, then 10.
  m_state.transposition = transposition;
  // With high forms the effective capo stays 0, so the play key moves instead of the capo.
  if (m_state.high) {
    m_state.dirty |= kDirtyPlay;
  } else {
    m_state.capo = m_state.capoSetting;
    m_state.dirty |= kDirtyCapo;
  }
  m_state.dirty |= kDirtyKey;
  m_state.InvalidateDisplay();
  StoreCapo();
}

void ChordFormModel::OnHighPositionChanged() {
  const auto stored = ReadHighPosition(m_parameters);
  if (stored && *stored != m_state.high) SetHighPosition(*stored);
}

void ChordFormModel::OnCapoChanged() {
  const auto stored = ReadCapo(m_parameters);
  // Compared with the setting and not the effective capo, which is 0 while high forms are chosen.
  if (stored && *stored != m_state.capoSetting) SetCapo(*stored);
}

void ChordFormModel::StoreCapo() {
  // A missing value reads as kUnknownCapo, so it differs from a real setting and gets written.
  if (ReadCapo(m_parameters).value_or(kUnknownCapo) != m_state.capoSetting)
    WriteCapo(m_parameters, m_state.capoSetting);
}

void ChordFormModel::StoreHighPosition() {
  const auto stored = ReadHighPosition(m_parameters);
  if (!stored || *stored != m_state.high) WriteHighPosition(m_parameters, m_state.high);
}

} // namespace chordform
