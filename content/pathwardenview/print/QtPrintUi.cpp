/*
 * Implements the print windows with modal Qt dialogs that work directly on the caller's QPrinter,
 * and a modeless progress window.
 */
#include "content/pathwardenview/print/CPrintProgressDlg.h"
#include "content/pathwardenview/print/PrintUi.h"

#include <QAbstractPrintDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace pathwardenview {

namespace {

class QtPrintUi final : public PrintUi {
 public:
  bool ShowPrintDialog(QPrinter& printer, QWidget* parent) override {
    QPrintDialog dialog(&printer, parent);
    // Whole jobs only: no selection and no page range.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    // exec() blocks until the user answers; anything but Accepted counts as a cancel, and DoPrint
    // then starts no job.
    return dialog.exec() == QDialog::Accepted;
  }
  void ShowPrintSetup(QPrinter& printer, QWidget* parent) override {
    QPageSetupDialog dialog(&printer, parent);
    // The answer is dropped, since accepted settings are already in `printer` and no job follows.
    dialog.exec();
  }
  std::unique_ptr<PrintProgress> ShowProgress(const QString& title, const QString& text, QWidget* parent) override {
    // The caller owns the window, so it closes when the job's state is destroyed.
    return std::make_unique<CPrintProgressDlg>(title, text, parent);
  }
};

} // namespace

std::unique_ptr<PrintUi> MakeQtPrintUi() { return std::make_unique<QtPrintUi>(); }

} // namespace pathwardenview
