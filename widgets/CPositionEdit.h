#pragma once
// CPositionEdit: one song position of a dialog, kept in ticks (960 per quarter note, never
// negative) and shown as measure, beat and tick fields. Every change typed or spun in a field
// becomes a new, valid position through the player's time conversion of the owner client:
// measures run from 1 to 9999 (10000 or more puts the position at 9999:1:000), a beat past
// the measure's meter falls back to 1, and out-of-range beats count into the neighbouring
// measures. A failed conversion refuses the request. [UI thread]

#include "platform/com/WinTypes.h"

class QLineEdit;

namespace pluginclients {
class COMPSDoc;
}

namespace widgets {

/// The fields of a position.
enum PositionField : int { kMeasureField = 0, kBeatField = 1, kTickField = 2 };

class CPositionEdit {
 public:
  /// A position of `ticks` (negative: 0) converted through `owner` (not owned).
  CPositionEdit(pluginclients::COMPSDoc* owner, LONG ticks);
  virtual ~CPositionEdit() = default;
  CPositionEdit(const CPositionEdit&) = delete;
  CPositionEdit& operator=(const CPositionEdit&) = delete;

  /// The field window of `field` (null: none; not owned).
  void SetField(PositionField field, QLineEdit* edit) { m_fields[field] = edit; }
  /// Writes the position into the fields: measure "%04d", beat "%02d", tick "%03d".
  virtual void Refresh();

  /// The setters: 1 when the position was set, 0 when the request was refused or cut at the
  /// measure limit. A negative value while the position is 0 is refused.
  BOOL SetMeasure(LONG value, bool relative);
  BOOL SetBeat(LONG value, bool relative);
  BOOL SetTick(LONG value, bool relative);
  /// The setter of `field`.
  BOOL SetField(PositionField field, LONG value, bool relative);

  /// Stores `ticks` (negative: 0) and refreshes the fields.
  void SetPosition(LONG ticks);
  LONG Position() const { return m_position; }

 private:
  struct Musical {
    LONG measure = 0, beat = 0, tick = 0;
  };
  bool ToMusical(LONG ticks, Musical& at) const;
  bool ToTicks(LONG measure, LONG beat, LONG tick, LONG& ticks) const;
  bool Refused(LONG value) const { return value < 0 && m_position == 0; }
  /// At a measure of 10000 or more: the position becomes 9999:1:000 and true is returned.
  bool CutAtMeasureLimit(LONG measure);

  QLineEdit* m_fields[3] = {};
  pluginclients::COMPSDoc* m_owner;
  LONG m_position;
};

} // namespace widgets
