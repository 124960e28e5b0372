#pragma once
// CPositionEditGroup: the song positions of one dialog. Each position takes three pairs of the
// dialog's own controls, found by their ids (object names): a number field (QLineEdit) and an
// UpDownControl for measure, beat and tick. Typing in a field applies its number at once (the
// fields then show what was typed); a spin click moves the field by one and rewrites all three
// fields. The dialog reads the positions back in ticks. Without an owner client the group
// takes no positions. [UI thread]

#include "widgets/CPositionEdit.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <vector>

class QWidget;

namespace widgets {

class UpDownControl;

/// The dialog items of one field: its edit and its spin.
struct PositionItems {
  UINT edit = 0;
  UINT spin = 0;
};

class CPositionEditGroup {
 public:
  /// An empty group converting through `owner` (none: no position can be added).
  explicit CPositionEditGroup(pluginclients::COMPSDoc* owner);
  virtual ~CPositionEditGroup();
  CPositionEditGroup(const CPositionEditGroup&) = delete;
  CPositionEditGroup& operator=(const CPositionEditGroup&) = delete;

  /// Adds a position of `ticks` over `dialog`'s items for measure, beat and tick (an item the
  /// dialog lacks stays unbound) and shows it; 0 without an owner, else 1.
  virtual int AddPosition(QWidget* dialog, LONG ticks, const PositionItems (&items)[3]);
  /// The n-th position in ticks (in the order added); 0 when there is none.
  LONG GetPosition(int n) const;
  /// Sets the n-th position (negative: 0) and rewrites its fields; nothing when there is none.
  void SetPosition(int n, LONG ticks);
  /// Enables or disables the n-th position's edits and spins.
  void EnableGroup(int n, bool enable);
  int Count() const { return static_cast<int>(m_positions.size()); }

 protected:
  pluginclients::COMPSDoc* Owner() const { return m_owner; }
  void SetOwner(pluginclients::COMPSDoc* owner) { m_owner = owner; }
  /// Lets go of every field and deletes the positions (the dialog's controls stay).
  void ReleasePositions();

 private:
  struct Field {
    QPointer<QLineEdit> edit;
    QPointer<UpDownControl> spin;
    QMetaObject::Connection typed;
  };
  struct Bound {
    std::unique_ptr<widgets::CPositionEdit> edit;
    Field fields[3];
  };

  pluginclients::COMPSDoc* m_owner;
  std::vector<Bound> m_positions;
};

} // namespace widgets
