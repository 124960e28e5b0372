#pragma once
// The small modeless window that shows how far a print job has got: a progress bar (object
// name "1004") and a text (object name "1006"). Cancel marks the job cancelled and leaves the
// window open; the job ends at its next report. [UI thread]

#include "content/pathwardenview/print/PrintUi.h"

#include <QDialog>

class QLabel;
class QProgressBar;

namespace pathwardenview {

class CPrintProgressDlg final : public QDialog, public PrintProgress {
 public:
  /// A window titled `title` showing `text` and 0 %, centred over `owner` when given.
  CPrintProgressDlg(const QString& title, const QString& text, QWidget* owner);

  bool SetProgress(int percent) override;
  bool SetText(const QString& text) override;
  bool Cancelled() const { return m_cancelled; }

 protected:
  /// The cancel button and Escape: the job stops, the window stays.
  void reject() override;

 private:
  QProgressBar* m_bar;
  QLabel* m_text;
  bool m_cancelled = false;
};

} // namespace pathwardenview
