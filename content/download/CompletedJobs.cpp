#include "content/download/CompletedJobs.h"

#include "content/download/CTempFileData.h"
#include "content/download/DownloadError.h"
#include "platform/com/WideText.h"

#include <memory>
#include <optional>
#include <string>

namespace download {
namespace {

/// A string read from the list, freed when it goes.
struct ListText {
  BSTR text = nullptr;
  ListText() = default;
  ListText(const ListText&) = delete;
  ListText& operator=(const ListText&) = delete;
  ~ListText() { SysFreeString(text); }
  std::string Utf8() const { return text != nullptr ? com::ToUtf8(text) : std::string(); }
};

/// The record's part of every hand-over: the record goes (and the list is saved), then the
/// job is completed so that its files are there.
void TakeJob(CAsyncJobList& list, CBitsJobManager& manager, const GUID& jobId) {
  list.RemoveJob(jobId);
  list.SaveList();
  if (!manager.CompleteJob(jobId)) RaiseError(E_FAIL);
}

/// A completed job's local file: deleted when it goes, read whole when `read`.
std::unique_ptr<CTempFileData> TakeFile(const ListText& name, bool read) {
  auto file = std::make_unique<CTempFileData>(name.Utf8().c_str());
  if (read) file->ReadAll();
  return file;
}

} // namespace

void ProcessTransferredJob(CAsyncJobList& list, CBitsJobManager& manager, const GUID& jobId,
                           INerbDownloadData* sink) {
  int type = 0;
  if (!list.GetJobType(jobId, &type)) {
    manager.CancelJob(jobId);
    return;
  }
  ListText temp;
  switch (type) {
    case ASYNC_JOB_SERVER_CONFIG: {
      if (!list.GetServerConfigJob(jobId, &temp.text)) return;
      TakeJob(list, manager, jobId);
      const auto file = TakeFile(temp, false);
      Check(sink->ProcessServerConfig(temp.text));
      return;
    }
    case ASYNC_JOB_PURCHASED_PKG_LIST: {
      if (!list.GetPurchasedPkgListJob(jobId, &temp.text)) return;
      TakeJob(list, manager, jobId);
      const auto file = TakeFile(temp, true);
      Check(sink->ProcessPurchasedPkgList(file->Data(), file->Size()));
      return;
    }
    case ASYNC_JOB_PKG: {
      ListText code;
      ListText name;
      if (!list.GetPkgJob(jobId, &code.text, &name.text, &temp.text)) return;
      TakeJob(list, manager, jobId);
      const auto file = TakeFile(temp, false);
      Check(sink->ProcessPkg(temp.text, name.text));
      return;
    }
    case ASYNC_JOB_PKG_CONFIG: {
      ListText code;
      int mode = 0;
      if (!list.GetPkgConfigJob(jobId, &code.text, &mode, &temp.text)) return;
      TakeJob(list, manager, jobId);
      const auto file = TakeFile(temp, false);
      Check(sink->ProcessPkgConfig(temp.text));
      return;
    }
    case ASYNC_JOB_PKG_CAT_UPDATE_LIST: {
      if (!list.GetPkgCatUpdateListJob(jobId, &temp.text)) return;
      TakeJob(list, manager, jobId);
      const auto file = TakeFile(temp, false);
      Check(sink->ProcessPkgCatUpdateList(temp.text));
      return;
    }
    case ASYNC_JOB_PKG_CAT_UPDATE: {
      ListText name;
      if (!list.GetPkgCatUpdateJob(jobId, &name.text, &temp.text)) return;
      TakeJob(list, manager, jobId);
      const auto file = TakeFile(temp, true);
      Check(sink->ProcessPkgCatUpdate(file->Data(), file->Size()));
      return;
    }
    case ASYNC_JOB_STYLE_SHEETS: {
      ListText css;
      if (!list.GetStyleSheetsJob(jobId, &temp.text, &css.text)) return;
      TakeJob(list, manager, jobId);
      const auto xsltFile = TakeFile(temp, false);
      const auto cssFile = TakeFile(css, false);
      Check(sink->ProcessStyleSheets(temp.text, css.text));
      return;
    }
    default:
      return;  // a kind without a hand-over stays as it is
  }
}

} // namespace download
