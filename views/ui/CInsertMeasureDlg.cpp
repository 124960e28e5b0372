/*
 * Builds one form for two edits and disables the fields that the chosen mode doesn't use. In
 * delete mode the From and To boxes correct each other through their change signals, and accept()
 * checks the order once more before it edits the song.
 */
#include "views/ui/CInsertMeasureDlg.h"

#include "content/navcontrol/WaitCursor.h"
#include "views/model/MeasureEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace views {

namespace {

constexpr int kMaxMeasure = 9999;
constexpr int kMaxBeats = 255;
constexpr int kQuarterNotes = 2;

} // namespace

CInsertMeasureDlg::CInsertMeasureDlg(Mode mode, song::CVelmoDoc& song, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_song(song) {
  setObjectName("13012");
  setWindowTitle(mode == kInsert ? kInsertMeasureStep : kDeleteMeasureStep);
  // Has to exist before the first AddSpin, which adds its row to the dialog's layout.
  auto* layout = new QFormLayout(this);
  m_from = AddSpin("From", 1024, 1, kMaxMeasure, 1);
  m_to = AddSpin("To", 1025, 1, kMaxMeasure, 2);
  m_beats = AddSpin("Beat", 1026, 1, kMaxBeats, 4);
  m_denominator = new QComboBox(this);
  m_denominator->setObjectName("1055");
  // Adds 1, 2, 4, 8, 16 and 32, so an entry's index is its power of two; index 2 is the quarter
  // note.
  for (int d = 1; d <= 32; d *= 2) m_denominator->addItem(QString::number(d));
  m_denominator->setCurrentIndex(kQuarterNotes);
  layout->addRow("/", m_denominator);
  m_count = AddSpin("Number of Measures", 1027, 1, kMaxMeasure, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addRow(buttons);
  if (mode == kInsert) {
    m_to->setEnabled(false);
  } else {
    m_beats->setEnabled(false);
    m_denominator->setEnabled(false);
    m_count->setEnabled(false);
    // Connected after the starting values are set, so filling the form doesn't run the handlers.
    connect(m_from, &QSpinBox::valueChanged, this, &CInsertMeasureDlg::OnFromChanged);
    connect(m_to, &QSpinBox::valueChanged, this, &CInsertMeasureDlg::OnToChanged);
  }
}

QSpinBox* CInsertMeasureDlg::AddSpin(const char* label, int id, int minimum, int maximum, int value) {
  auto* spin = new QSpinBox(this);
  spin->setObjectName(QString::number(id));
  // The range goes first, because a spin box clamps its value to the range in force.
  spin->setRange(minimum, maximum);
  spin->setValue(value);
  static_cast<QFormLayout*>(layout())->addRow(label, spin);
  return spin;
}

void CInsertMeasureDlg::OnFromChanged(int from) {
  // From 5 with To 3 raises To to 6. With To already at its maximum of 9999, a From of 9999 leaves
  // both equal, and accept() then keeps the dialog open.
  if (from >= m_to->value()) m_to->setValue(from + 1);
}

void CInsertMeasureDlg::OnToChanged(int to) {
  // To may only come down while it is above 2, taking From below it.
  if (to < m_lastTo && m_lastTo <= 2) {
    // Stepping To from 2 to 1 puts 2 back. That raises the signal again, but the nested call finds
    // to equal to m_lastTo and goes through.
    m_to->setValue(m_lastTo);
    return;
  }
  m_lastTo = to;
  // With From at 7, lowering To from 8 to 5 takes From to 4.
  if (m_from->value() >= to) m_from->setValue(to - 1);
}

void CInsertMeasureDlg::accept() {
  bool close = true;
  navcontrol::WaitCursor wait;
  if (m_mode == kInsert) {
    // The meter's denominator is passed as its list index, 3 for eighth notes, not as the number
    // shown.
    InsertMeasures(m_song, m_from->value(), m_count->value(), m_beats->value(),
                   m_denominator->currentIndex());
  } else if (m_from->value() < m_to->value()) {
    DeleteMeasures(m_song, m_from->value(), m_to->value());
  } else {
    close = false;
  }
  if (close) QDialog::accept();
}

} // namespace views
