#pragma once
// CWindowListDlg: the "Window" dialog that lists windows by name for the user to pick one.
// "Open" (or a double-click on an entry) takes the selected entry; "Close" leaves without a
// choice. The list box is control 1003. [UI thread]

#include <QDialog>
#include <QStringList>

namespace widgets {
class CFitListBox;
}

namespace app {

class CWindowListDlg final : public QDialog {
 public:
  /// Lists `names` in order with entry `selected` (-1: none) chosen.
  CWindowListDlg(const QStringList& names, int selected, QWidget* parent = nullptr);

  /// The entry taken by "Open" (-1 for none, and before "Open").
  int Selected() const { return m_selected; }
  void accept() override;

 private:
  widgets::CFitListBox* m_list = nullptr;
  int m_selected = -1;
};

} // namespace app
