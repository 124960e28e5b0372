/*
 * Connects number fields and spins to CPositionEdit objects, one per position. Typed text goes to
 * the position as an absolute value without rewriting the fields, while a spin sends a relative
 * step and then calls Refresh. The handlers hold plain pointers to the positions, so
 * ReleasePositions has to unhook them before it deletes anything.
 */
#include "widgets/CPositionEditGroup.h"

#include "widgets/FieldNumber.h"
#include "widgets/UpDownControl.h"

#include <QLineEdit>
#include <QWidget>

namespace widgets {

CPositionEditGroup::CPositionEditGroup(pluginclients::COMPSDoc* owner) : m_owner(owner) {}

CPositionEditGroup::~CPositionEditGroup() { ReleasePositions(); }

void CPositionEditGroup::ReleasePositions() {
  for (Bound& bound : m_positions) {
    for (Field& field : bound.fields) {
      // Disconnecting a connection that was never made does nothing, and the QPointers turn null
      // when the dialog deletes its controls, so unbound or vanished items need no other handling.
      QObject::disconnect(field.typed);
      if (field.spin) field.spin->SetChange(nullptr);
    }
  }
  m_positions.clear();
}

int CPositionEditGroup::AddPosition(QWidget* dialog, LONG ticks, const PositionItems (&items)[3]) {
  if (!m_owner || !dialog) return 0;
  Bound bound;
  bound.edit = std::make_unique<widgets::CPositionEdit>(m_owner, ticks);
  // The object keeps its heap address when bound is moved and m_positions grows, so the handlers
  // can capture this pointer.
  widgets::CPositionEdit* position = bound.edit.get();
  for (int i = 0; i < 3; ++i) {
    const auto index = static_cast<widgets::PositionField>(i);
    Field& field = bound.fields[i];
    field.edit = dialog->findChild<QLineEdit*>(QString::number(items[i].edit));
    field.spin = dialog->findChild<UpDownControl*>(QString::number(items[i].spin));
    if (field.edit) {
      position->SetField(index, field.edit);
      field.typed = QObject::connect(field.edit, &QLineEdit::textChanged, field.edit,
                                     [position, index](const QString& text) {
                                       position->SetField(index, widgets::ReadFieldNumber(text.toStdString()), false);
                                     });
    }
    if (field.spin) {
      // The up arrow reports -1 and adds one.
      field.spin->SetChange([position, index](int delta) {
        position->SetField(index, -delta, true);
        position->Refresh();
      });
    }
  }
  m_positions.push_back(std::move(bound));
  // The handlers are already connected and fire during this first write; Refresh puts the position
  // back afterwards.
  position->Refresh();
  return 1;
}

LONG CPositionEditGroup::GetPosition(int n) const {
  return n >= 0 && n < Count() ? m_positions[n].edit->Position() : 0;
}

void CPositionEditGroup::SetPosition(int n, LONG ticks) {
  if (n >= 0 && n < Count()) m_positions[n].edit->SetPosition(ticks);
}

void CPositionEditGroup::EnableGroup(int n, bool enable) {
  if (n < 0 || n >= Count()) return;
  for (Field& field : m_positions[n].fields) {
    if (field.edit) field.edit->setEnabled(enable);
    if (field.spin) field.spin->setEnabled(enable);
  }
}

} // namespace widgets
