#pragma once
// The one in-place edit and spin that all track columns share, and the column that opened
// them. The edit remembers the last key typed into it, so that a kill-focus after Escape
// discards the text and any other ending keeps it. [UI thread]

#include "views/ui/controls/CInPlaceEdit.h"
#include "views/ui/columns/CColumnSpin.h"

#include <QPointer>

namespace views {

class CTrkColumn;

/// The in-place edit of the columns: CInPlaceEdit that remembers its last key.
class ColumnEdit final : public CInPlaceEdit {
 public:
  /// The virtual-key code of the last key pressed (Escape 27, Enter 13); 0 before any.
  unsigned LastKey() const { return m_lastKey; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  unsigned m_lastKey = 0;
};

struct SharedColumnEditor {
  QPointer<ColumnEdit> edit;
  QPointer<CColumnSpin> spin;
  const CTrkColumn* owner = nullptr;

  /// The editor of the process. [UI thread]
  static SharedColumnEditor& Get();
  /// Forgets the edit, the spin and the owner, then hides them and deletes them later (their
  /// events may still be running).
  void Close();
  /// True when `candidate` is the open edit.
  bool IsOpen(const ColumnEdit* candidate) const;
};

} // namespace views
