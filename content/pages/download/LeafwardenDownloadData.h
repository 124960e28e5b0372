#pragma once
// The document and page manager's data sink for the download manager: the server addresses,
// the server configuration, package files, package configurations, catalogue updates and
// style sheets go to the navigation manager, which keeps the package bookkeeping; the list of
// purchased packages is turned into package downloads here. [the thread of the download
// manager's caller: the UI thread, or the catalogue update's worker, whose calls into the
// navigation manager go to the UI thread]

#include "content/download/NerbDownload.h"
#include "content/pathwarden/IPathwarden.h"
#include "platform/com/ComObject.h"

#include <functional>
#include <optional>
#include <string>

namespace pages {

class CDownloadDialog;
class CInitialCatalogUpdate;

/// What the sink reads of its manager while a download runs.
class DownloadSideState {
 public:
  virtual IPathwarden* NavigationManager() const = 0;
  virtual INerbDownloadMgr* DownloadManager() const = 0;
  /// The dialog of the download that is running, or null.
  virtual CDownloadDialog* ActiveDownloadDialog() const = 0;
  /// Whether catalogue updates are ignored (package files were installed meanwhile).
  virtual bool IsCatalogUpdateStopped() const = 0;
  /// Whether the update list being processed is to be given up (its update was stopped).
  virtual bool IsCatalogListAborted() const = 0;
  /// The background catalogue update, or null.
  virtual CInitialCatalogUpdate* CatalogUpdate() const = 0;

 protected:
  ~DownloadSideState() = default;
};

/// The bytes read back through the package store's data-file reader after staging them in a
/// private temporary file, which is removed again; none when they cannot be staged or read.
std::optional<std::string> StageDownloadedData(const BYTE* data, ULONG size);

/// Whether the update file `fileName` is newer than the last update applied ("Installation"/
/// "CatalogUpdated"); when it is, its stamp is recorded as "CatalogUpdating".
bool ShouldApplyCatalogUpdate(const std::string& fileName);

class LeafwardenDownloadData final : public com::ComObject<INerbDownloadData> {
 public:
  explicit LeafwardenDownloadData(const DownloadSideState& state) : m_state(&state) {}
  /// The manager is going: every later call answers E_NOTIMPL.
  void Detach() { m_state = nullptr; }

  HRESULT GetServerURL(const wchar_t* serverCode, BSTR* urlTemplate) override;
  HRESULT ProcessServerConfig(const wchar_t* tempFile) override;
  /// Downloads every purchased package the list offers (the user picks when it offers more
  /// than one): with the running dialog's progress when there is one, else as background jobs.
  /// S_OK also for a list that is no document; E_FAIL when a download fails off line.
  HRESULT ProcessPurchasedPkgList(const BYTE* data, ULONG size) override;
  HRESULT ProcessPkg(const wchar_t* tempFile, const wchar_t* packageFile) override;
  HRESULT ProcessPkgConfig(const wchar_t* tempFile) override;
  /// Fetches the listed update files that are new, as background jobs, then the configurations
  /// of the installed packages. S_OK, also while updates are ignored; E_FAIL without the
  /// package library.
  HRESULT ProcessPkgCatUpdateList(const wchar_t* tempFile) override;
  /// Merges an update file through the navigation manager and records it as the last one
  /// applied; ignored (S_OK) while updates are ignored.
  HRESULT ProcessPkgCatUpdate(const BYTE* data, ULONG size) override;
  HRESULT ProcessStyleSheets(const wchar_t* xsltTempFile, const wchar_t* cssTempFile) override;

 private:
  /// `call` on the navigation manager's data sink, on the UI thread; E_NOTIMPL without one.
  template <class Call>
  HRESULT Forward(Call call) const;
  /// Runs `call` on the UI thread: the catalogue update's worker calls the sink on its own.
  void OnUiThread(const std::function<void()>& call) const;

  const DownloadSideState* m_state;
};

} // namespace pages
