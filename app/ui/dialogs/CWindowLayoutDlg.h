#pragma once
// CWindowLayoutDlg: the "Window Layout" dialog. It edits the list of named window layouts on
// working copies: "Add" captures the current arrangement under the typed name (a name that
// exists, in any letter case, asks whether to replace it), "Delete" removes the selected
// layout; OK replaces the list with the copies and applies the selected layout, Cancel leaves
// the list as it was. Controls: name edit 1024, list 1003, buttons 1056 "Add" and 1057
// "Delete". [UI thread]

#include "app/store/CWindowLayout.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;

namespace widgets {
class CFitListBox;
}

namespace app {

/// The string of the replace question.
inline constexpr UINT kStrReplaceLayout = 3000;

class CWindowLayoutDlg final : public QDialog {
 public:
  /// Captures the current arrangement as a layout of the given name.
  using Capture = std::function<CWindowLayout(const std::string& name)>;
  /// Applies layout `index` of the list.
  using Apply = std::function<void(const CWindowLayoutList& list, std::size_t index)>;

  CWindowLayoutDlg(CWindowLayoutList& list, Capture capture, Apply apply, QWidget* parent = nullptr);

  /// Adds a layout under the name typed (nothing for an empty name).
  void OnAdd();
  /// Deletes the selected layout (nothing without a selection).
  void OnDelete();
  void accept() override;

 private:
  CWindowLayoutList& m_list;
  Capture m_capture;
  Apply m_apply;
  std::vector<std::unique_ptr<CWindowLayout>> m_copies;  ///< in list-box order
  QLineEdit* m_name = nullptr;
  widgets::CFitListBox* m_layouts = nullptr;
  QPushButton* m_delete = nullptr;
};

} // namespace app
