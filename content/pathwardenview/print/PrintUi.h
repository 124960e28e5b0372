#pragma once
// The windows of a print job behind one seam: the print and printer setup dialogs, and the
// progress of a running job. The system's are Qt dialogs; tests answer them. [UI thread]

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace pathwardenview {

/// How far a print job has got; a cancel is answered at the next report.
class PrintProgress {
 public:
  virtual ~PrintProgress() = default;
  /// Shows `percent` (0 to 100); false once the user cancelled.
  virtual bool SetProgress(int percent) = 0;
  /// Shows `text`; false once the user cancelled.
  virtual bool SetText(const QString& text) = 0;
};

class PrintUi {
 public:
  virtual ~PrintUi() = default;
  /// The print dialog for `printer` (its choice is stored in it); false when cancelled.
  virtual bool ShowPrintDialog(QPrinter& printer, QWidget* parent) = 0;
  /// The printer setup for `printer`.
  virtual void ShowPrintSetup(QPrinter& printer, QWidget* parent) = 0;
  /// The progress window of a job, shown over `parent`.
  virtual std::unique_ptr<PrintProgress> ShowProgress(const QString& title, const QString& text, QWidget* parent) = 0;
};

/// The Qt dialogs: QPrintDialog, QPageSetupDialog and CPrintProgressDlg.
std::unique_ptr<PrintUi> MakeQtPrintUi();

} // namespace pathwardenview
