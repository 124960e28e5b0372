#pragma once
// The modal "Downloading..." dialog: runs one synchronous request of the download manager
// inside its own modal loop and shows the request's progress on its bar and placeholder
// lines. Its Cancel button only marks the dialog cancelled; the download manager ends the
// request at the next progress report, which answers S_FALSE. [UI thread]

#include "content/download/NerbDownload.h"
#include "content/pathwarden/IPathwarden.h"
#include "content/pages/download/DownloadProgressText.h"
#include "platform/com/ComPtr.h"

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QProgressBar;

namespace pages {

/// The requests of the dialog.
enum class DownloadKind : int {
  PurchasedConfiguration = 1, ///< the purchased configuration of package argument 1
  Package = 2,             ///< package argument 1 into file argument 2, then its two configurations
  PurchasedList = 3,
  CatalogUpdateList = 4,   ///< updates since the timestamp argument 1
  PurchasedListToo = 6,    ///< the same as PurchasedList
  ServerConfiguration = 7, ///< changed since the timestamp argument 1
  ConfigurationRefresh = 8 ///< every installed package's configuration, then the purchased list
};

class CDownloadDialog final : public QDialog {
 public:
  CDownloadDialog(com::ComPtr<INerbDownloadMgr> downloadManager, QWidget* parent);
  ~CDownloadDialog() override;

  /// Runs request `kind` modally; its result. 1 at once when the dialog was cancelled before;
  /// E_FAIL for a kind that names no request.
  HRESULT DoDownload(int kind, const std::string& argument1, const std::string& argument2);
  /// The configuration refresh of every package `pathwarden` has installed.
  HRESULT DoDownloadList(com::ComPtr<IPathwarden> pathwarden);
  /// The file the data sink works on, from 0, and the number of files of its list.
  void SetFileProgress(int index, int count);
  /// The title shown on the "%T" line.
  void SetTitle(const std::string& title);
  bool IsCancelled() const { return m_cancelled; }
  /// One line for every request that failed.
  const std::string& ErrorText() const { return m_errorText; }
  /// The dialog's progress sink, handed to the download manager's calls.
  INerbDownloadProgress* ProgressSink() const { return m_sink.Get(); }

  /// A progress report: moves the bar, fills the placeholder lines, lets waiting events run
  /// for at most 10 ms; S_FALSE once cancelled.
  HRESULT OnNotify(const wchar_t* description, LONG percent, LONG bytesDone, LONG bytesTotal);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  struct Placeholder {
    QLabel* label;
    std::string pattern;
  };
  HRESULT RunRequest();
  HRESULT DownloadPackage();
  HRESULT RefreshConfigurations();
  void RefreshPlaceholders();
  void Fail(const std::string& line) { m_errorText += line; }

  com::ComPtr<INerbDownloadMgr> m_downloadManager;
  com::ComPtr<IPathwarden> m_installedPackages;
  com::ComPtr<INerbDownloadProgress> m_sink;
  QProgressBar* m_progressBar = nullptr;
  std::vector<Placeholder> m_placeholders;
  DownloadProgress m_progress;
  int m_requestedKind = 0;
  std::string m_argument1;
  std::string m_argument2;
  std::string m_errorText;
  HRESULT m_result = E_FAIL;
  bool m_cancelled = false;
  bool m_started = false;
};

} // namespace pages
