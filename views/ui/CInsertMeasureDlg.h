#pragma once
// CInsertMeasureDlg: inserts empty measures of a given meter before a measure, or (in delete
// mode, titled "Delete Measure") removes measures From up to To. Controls carry their ids as
// object names: From 1024, To 1025, Beat 1026, the denominator list 1055, the number of
// measures 1027. In delete mode From stays below To. [UI thread]

#include "song/CVelmoDoc.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace views {

class CInsertMeasureDlg final : public QDialog {
 public:
  enum Mode { kDelete = 0, kInsert = 1 };

  CInsertMeasureDlg(Mode mode, song::CVelmoDoc& song, QWidget* parent = nullptr);

  QSpinBox* From() const { return m_from; }
  QSpinBox* To() const { return m_to; }
  QSpinBox* Beats() const { return m_beats; }
  QComboBox* Denominator() const { return m_denominator; }
  QSpinBox* Count() const { return m_count; }
  /// Makes the edit and closes; in delete mode with From not below To it stays open.
  void accept() override;

 private:
  QSpinBox* AddSpin(const char* label, int id, int minimum, int maximum, int value);
  void OnFromChanged(int from);
  void OnToChanged(int to);

  Mode m_mode;
  song::CVelmoDoc& m_song;
  QSpinBox* m_from = nullptr;
  QSpinBox* m_to = nullptr;
  QSpinBox* m_beats = nullptr;
  QComboBox* m_denominator = nullptr;
  QSpinBox* m_count = nullptr;
  int m_lastTo = 2;
};

} // namespace views
