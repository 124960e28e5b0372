#pragma once
// The About box: product pictures, two version lines, the component version list (with the
// host's text) and a button that copies the list to the clipboard. Controls are named by
// their dialog ids. [UI thread]

#include <QDialog>

#include <string>

class QPlainTextEdit;

namespace windows {

class CWMAboutBox final : public QDialog {
 public:
  /// A box whose list ends with `extra` after a line "----" when `extra` is not empty.
  CWMAboutBox(QWidget* parent, const std::string& extra);
  /// The component list as shown.
  QString ComponentText() const;
  /// Puts the component list on the clipboard as plain text.
  void CopyToClipboard();

 private:
  QString m_list;
};

/// How the About box is shown; the default runs it modally. Tests record instead.
using AboutPresenter = void (*)(CWMAboutBox& box);
AboutPresenter& AboutBoxPresenter();

} // namespace windows
