#pragma once
// The modeless "Installing..." dialog: a title line with the file being worked on, a progress
// bar the caller moves, and a Cancel button that only marks the dialog cancelled; the caller
// reads the mark between its steps. [UI thread]

#include <QDialog>

#include <optional>
#include <string>

class QLabel;
class QProgressBar;

namespace pages {

class CInstallDialog final : public QDialog {
 public:
  explicit CInstallDialog(QWidget* parent);

  /// Shows `path` on the title line, shortened in the middle to the dialog's width; none
  /// clears the line.
  void SetTitle(const std::optional<std::string>& path);
  QProgressBar* Progress() const { return m_progress; }
  bool IsCancelled() const { return m_cancelled; }
  /// Lets every waiting event run, so the dialog repaints and its button works.
  static void PumpMessages();

 protected:
  void reject() override { m_cancelled = true; }

 private:
  QLabel* m_title = nullptr;
  QProgressBar* m_progress = nullptr;
  bool m_cancelled = false;
};

} // namespace pages
