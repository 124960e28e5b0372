#pragma once
// CPageHostDlg: a small modal dialog that shows exactly one property page, given by class id,
// for one object, with OK, Cancel and Apply under it. It takes its caption from the page's
// title and sizes itself to the page (at least as wide as the button row). A dirty page
// enables Apply; OK applies a dirty page and stays open when that fails. A page that cannot
// be made, or refuses the object, leaves only the buttons; a failed activation fails the
// opening. [UI thread]

#include "pluginsdk/pages/PageDialog.h"

namespace pluginui {

inline constexpr int kIdApply = 1091;

class CPageHostDlg final : public pluginpages::PageDialog {
 public:
  explicit CPageHostDlg(QWidget* parent = nullptr);

  /// The page class and the object it edits (not owned: the caller releases it afterwards).
  void SetPage(REFCLSID pageClass, IUnknown* object);
  /// Whether Apply shows (true after construction).
  void SetShowApply(bool show) { m_showApply = show; }

  /// Makes and activates the page; false only when the page fails to activate.
  bool OnInitDialog();
  /// OnInitDialog, then the dialog modally; the dialog's result (QDialog::Accepted for OK).
  int RunModal();

  /// The Apply command: the page's Apply, then Apply disabled whatever it answered.
  void OnApply();
  /// The OK command.
  void OnOK();

 private:
  void LayoutButtons();
  HRESULT OnStatusChange(DWORD flags);

  CLSID m_pageClass{};
  IUnknown* m_object = nullptr;
  bool m_showApply = true;
};

} // namespace pluginui
