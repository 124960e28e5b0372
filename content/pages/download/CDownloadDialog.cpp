/*
 * Runs one download request at a time behind a modal dialog. DoDownload stores the request and
 * enters the dialog's loop; the first show starts a timer, which runs the request synchronously
 * and then closes the dialog. Meanwhile the download manager reports through a sink to OnNotify,
 * which refreshes the display, lets events through and answers whether to go on. Cancelling
 * therefore works only through the answer to a report.
 */
#include "content/pages/download/CDownloadDialog.h"

#include "content/navigation/BstrText.h"
#include "content/pages/download/DownloadSession.h"
#include "platform/com/ComObject.h"
#include "platform/com/ErrorInfo.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace pages {

namespace {

using navigation::OwnedBstr;

/// The placeholder lines, top to bottom.
constexpr const char* kLinePatterns[] = {"%s seconds left", "%d", "%bC of %bT kb", "File: %n of %N", "Title: %T"};

/// The dialog's progress sink for the download manager; it lets go of the dialog when the
/// dialog goes, and answers S_FALSE after that.
class DialogProgressSink final : public com::ComObject<INerbDownloadProgress> {
 public:
  explicit DialogProgressSink(CDownloadDialog* dialog) : m_dialog(dialog) {}
  // The sink is reference counted and may outlive the dialog, so its plain pointer must be cleared
  // before the dialog is gone.
  void Detach() { m_dialog = nullptr; }
  HRESULT OnNotify(const wchar_t* description, LONG percent, LONG, LONG bytesDone, LONG bytesTotal) override {
    return m_dialog ? m_dialog->OnNotify(description, percent, bytesDone, bytesTotal) : S_FALSE;
  }

 private:
  CDownloadDialog* m_dialog;
};

/// Shows the wait cursor for as long as it lives.
struct WaitCursor {
  // Qt stacks override cursors, so each one set here needs exactly one restore, also on an early
  // return.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

CDownloadDialog::CDownloadDialog(com::ComPtr<INerbDownloadMgr> downloadManager, QWidget* parent)
    : QDialog(parent), m_downloadManager(std::move(downloadManager)), m_sink(com::MakeObject<DialogProgressSink>(this).Get()) {
  setWindowTitle(tr("Downloading..."));
  auto* layout = new QVBoxLayout(this);
  m_progressBar = new QProgressBar(this);
  m_progressBar->setRange(0, 100);
  layout->addWidget(m_progressBar);
  for (const char* pattern : kLinePatterns) {
    // A line shows nothing until a progress report fills one of its placeholders.
    auto* label = new QLabel(this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    m_placeholders.push_back({label, pattern});
  }
  auto* cancel = new QPushButton(tr("&Cancel"), this);
  layout->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The cast relies on m_sink holding the DialogProgressSink made in the constructor.
CDownloadDialog::~CDownloadDialog() { static_cast<DialogProgressSink*>(m_sink.Get())->Detach(); }

HRESULT CDownloadDialog::DoDownload(int kind, const std::string& argument1, const std::string& argument2) {
  // Once cancelled, the dialog starts no further request and is not shown; 1 is the value of
  // S_FALSE.
  if (m_cancelled) return 1;
  m_requestedKind = kind;
  m_argument1 = argument1;
  m_argument2 = argument2;
  m_started = false;
  // Stays the answer if the loop ends before the request has run.
  m_result = E_FAIL;
  // A widget still holding the mouse grab would keep the clicks from reaching Cancel.
  if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
  exec();
  return m_result;
}

// Keeps the package list for RefreshConfigurations, the one request that reads it, and so must set
// it before the loop starts.
HRESULT CDownloadDialog::DoDownloadList(com::ComPtr<IPathwarden> pathwarden) {
  m_installedPackages = std::move(pathwarden);
  return DoDownload(static_cast<int>(DownloadKind::ConfigurationRefresh), {}, {});
}

void CDownloadDialog::SetFileProgress(int index, int count) {
  m_progress.fileIndex = index;
  m_progress.fileCount = count;
}

// Updates the title before any report arrives. Only a pattern with "%T" itself qualifies; "%bT" in
// the bytes line does not contain that text. An empty result leaves the label as it was.
void CDownloadDialog::SetTitle(const std::string& title) {
  m_progress.title = title;
  for (const Placeholder& line : m_placeholders) {
    if (line.pattern.find("%T") == std::string::npos) continue;
    if (const std::string text = FillProgressText(line.pattern, m_progress); !text.empty())
      line.label->setText(QString::fromStdString(text));
  }
}

void CDownloadDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A dialog can be shown more than once during one exec(); the flag, reset by DoDownload, keeps
  // the request from running twice.
  if (m_started) return;
  m_started = true;
  // The request runs from the dialog's own loop, once the dialog is on the screen.
  QTimer::singleShot(10, this, [this] {
    m_result = RunRequest();
    // Without a focused widget the user is probably in another application, so the parent window
    // asks for attention.
    if (!QApplication::focusWidget() && parentWidget()) QApplication::alert(parentWidget());
    // This ends exec(), since reject() closes nothing; the 0 is not used, the answer travels in
    // m_result.
    done(0);
  });
}

// QDialog::reject() is not called, so the dialog and the members the request is using stay in
// place until it returns.
void CDownloadDialog::reject() {
  // Cancel and Escape only mark the request cancelled: it ends at its next progress report.
  m_cancelled = true;
}

HRESULT CDownloadDialog::OnNotify(const wchar_t* description, LONG percent, LONG bytesDone, LONG bytesTotal) {
  m_progress.percent = percent;
  m_progress.bytesDone = bytesDone;
  m_progress.bytesTotal = bytesTotal;
  // No description stays distinct from an empty one.
  m_progress.description = description ? std::optional(com::ToUtf8(description)) : std::nullopt;
  m_progressBar->setValue(OverallPosition(m_progress));
  RefreshPlaceholders();
  // The synchronous request holds up the dialog's loop, so repaints and clicks on Cancel are
  // handled here, for about 10 ms per report. A click taken now already shows in the answer below.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return m_cancelled ? S_FALSE : S_OK;
}

void CDownloadDialog::RefreshPlaceholders() {
  for (const Placeholder& line : m_placeholders) {
    const QString text = QString::fromStdString(FillProgressText(line.pattern, m_progress));
    // Unchanged lines are left alone to spare repaints; unlike in SetTitle, an empty text clears
    // its line.
    if (line.label->text() != text) line.label->setText(text);
  }
}

HRESULT CDownloadDialog::RunRequest() {
  if (!m_downloadManager) return E_FAIL;
  INerbDownloadMgr& manager = *m_downloadManager;
  INerbDownloadProgress* sink = m_sink.Get();
  // Held in a local so that the pointer from c_str() stays valid throughout the synchronous calls.
  const std::wstring argument1 = com::FromUtf8(m_argument1);
  HRESULT hr = E_FAIL;
  switch (static_cast<DownloadKind>(m_requestedKind)) {
    case DownloadKind::PurchasedConfiguration:
      return manager.DownloadPkgConfig(argument1.c_str(), NERB_PKG_CONFIG_MODE_PURCHASED, NERB_DOWNLOAD_MODE_SYNC,
                                       sink, nullptr);
    case DownloadKind::Package:
      return DownloadPackage();
    case DownloadKind::PurchasedList:
    case DownloadKind::PurchasedListToo:
      m_progress.fileCount = -1;
      if (FAILED(hr = manager.DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE_SYNC, sink, nullptr)))
        Fail("Downloading list of purchased titles failed\n");
      return hr;
    case DownloadKind::CatalogUpdateList:
      m_progress.fileCount = -1;
      if (FAILED(hr = manager.DownloadPkgCatUpdateList(argument1.c_str(), NERB_DOWNLOAD_MODE_SYNC, sink, nullptr)))
        Fail("Downloading catalog update list failed\n");
      return hr;
    case DownloadKind::ServerConfiguration:
      if (FAILED(hr = manager.DownloadServerConfig(argument1.c_str(), NERB_DOWNLOAD_MODE_SYNC, sink, nullptr)))
        Fail("Downloading server configuration failed\n");
      return hr;
    case DownloadKind::ConfigurationRefresh:
      return RefreshConfigurations();
    default:
      return E_FAIL;
  }
}

HRESULT CDownloadDialog::DownloadPackage() {
  const WaitCursor wait;
  const DownloadSession session;
  const std::wstring code = com::FromUtf8(m_argument1);
  // Clears the thread's error information, so that a reason taken after a failure cannot stem from
  // an earlier call.
  SetErrorInfo(0, nullptr);
  const HRESULT hr = m_downloadManager->DownloadPkg(code.c_str(), com::FromUtf8(m_argument2).c_str(),
                                                    NERB_DOWNLOAD_MODE_SYNC, m_sink.Get(), nullptr);
  // Both configurations follow only a plain S_OK, and their results do not alter the answer.
  // Another success code, such as S_FALSE, skips them and the failure message alike.
  if (hr == S_OK) {
    for (const auto mode : {NERB_PKG_CONFIG_MODE_FREE, NERB_PKG_CONFIG_MODE_PURCHASED})
      m_downloadManager->DownloadPkgConfig(code.c_str(), mode, NERB_DOWNLOAD_MODE_SYNC, m_sink.Get(), nullptr);
  }
  if (FAILED(hr)) {
    // Why, when the download or the installation says (a refused package does).
    const std::string reason = com::TakeThreadErrorDescription();
    Fail("Downloading title failed\n" + (reason.empty() ? std::string() : reason + "\n"));
  }
  return hr;
}

HRESULT CDownloadDialog::RefreshConfigurations() {
  if (!m_installedPackages) return E_FAIL;
  int count = 0;
  // The number of packages is found by asking for one index after another until the answer is not
  // S_OK.
  for (;; ++count) {
    OwnedBstr code;
    BOOL purchased = FALSE;
    if (m_installedPackages->GetInstalledPackageAt(count, code.Out(), &purchased) != S_OK) break;
  }
  // With 3 packages the count is 4: one configuration each and the purchased list at the end.
  m_progress.fileCount = count + 1;
  HRESULT result = S_OK;
  for (int i = 0;; ++i) {
    OwnedBstr code;
    BOOL purchased = FALSE;
    if (m_installedPackages->GetInstalledPackageAt(i, code.Out(), &purchased) != S_OK) break;
    m_progress.fileIndex = i + 1;
    const auto mode = purchased == TRUE ? NERB_PKG_CONFIG_MODE_PURCHASED : NERB_PKG_CONFIG_MODE_FREE;
    const HRESULT hr = m_downloadManager->DownloadPkgConfig(code.Get(), mode, NERB_DOWNLOAD_MODE_SYNC, m_sink.Get(), nullptr);
    if (hr == S_OK) continue;
    // One bad package does not stop the rest; the last answer other than S_OK is returned. A
    // cancel's S_FALSE is kept this way without a message, and as m_cancelled stays set, later
    // downloads get S_FALSE at their first report too.
    result = hr;
    if (FAILED(hr))
      Fail(code.Text() + (purchased == TRUE ? ": Downloading purchased title configuration failed\n"
                                            : ": Downloading free title configuration failed\n"));
  }
  // A failure here is passed to Fail but leaves the result of the configurations unchanged.
  if (FAILED(m_downloadManager->DownloadPurchasedPkgList(NERB_DOWNLOAD_MODE_SYNC, m_sink.Get(), nullptr)))
    Fail("Downloading purchased title list failed\n");
  return result;
}

} // namespace pages
