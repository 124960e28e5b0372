#pragma once
// The list of background jobs on disk, "Downloads.xml" with its backup "Downloads.bak" in the
// list's folder: one AsyncJob element per started job that is neither completed nor
// cancelled, tying the transfer service's job to the request that made it. Short-lived: one
// operation loads it, reads or changes it, saves it if it changed and drops it. From LoadList
// to its end the object holds an advisory lock on the list, so that operations of several
// processes never lose each other's changes (so one thread keeps one list of a folder at a
// time: a second would wait for the first). Failures are raised as DownloadError.

#include "content/download/CGuidArray.h"
#include "content/schema/XmlDocument.h"
#include "platform/com/Bstr.h"
#include "platform/registry/FileIo.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace download {

/// The kinds of job ("Type").
enum ASYNC_JOB_TYPE {
  ASYNC_JOB_SERVER_CONFIG = 1,
  ASYNC_JOB_PURCHASED_PKG_LIST = 2,
  ASYNC_JOB_PKG = 3,
  ASYNC_JOB_PKG_CONFIG = 4,
  ASYNC_JOB_PKG_CAT_UPDATE_LIST = 6,
  ASYNC_JOB_PKG_CAT_UPDATE = 7,
  ASYNC_JOB_STYLE_SHEETS = 8,
};

class CAsyncJobList {
 public:
  CAsyncJobList() = default;
  /// Drops the document and the lock; saves and deletes nothing.
  virtual ~CAsyncJobList();
  CAsyncJobList(const CAsyncJobList&) = delete;
  CAsyncJobList& operator=(const CAsyncJobList&) = delete;

  /// The list's folder (a trailing '/' is added). Temporary file names in the list must be
  /// "{GUID}.tmp" directly in its "Temp" subfolder.
  void SetFolder(const char* folder);
  /// Takes the lock and loads the list, repairing it from the backup; a missing or broken
  /// list becomes a new empty list (dirty). E_UNEXPECTED when the file's root is not
  /// AsyncJobList (the file is left as it is).
  void LoadList();
  /// Writes the list through the backup: a kill or failure at any point leaves the old or the
  /// new list loadable. Raises nothing; on failure the list stays dirty.
  void SaveList();

  void AddServerConfigJob(const GUID& jobId, const wchar_t* tempFileName);
  void AddPurchasedPkgListJob(const GUID& jobId, const wchar_t* tempFileName);
  void AddPkgJob(const GUID& jobId, const wchar_t* pkgCode, const wchar_t* pkgFileName,
                 const wchar_t* tempFileName);
  void AddPkgConfigJob(const GUID& jobId, const wchar_t* pkgCode, int pkgConfigMode,
                       const wchar_t* tempFileName);
  void AddPkgCatUpdateListJob(const GUID& jobId, const wchar_t* tempFileName);
  void AddPkgCatUpdateJob(const GUID& jobId, const wchar_t* pkgCatUpdateFileName,
                          const wchar_t* tempFileName);
  void AddStyleSheetsJob(const GUID& jobId, const wchar_t* xsltTempFileName,
                         const wchar_t* cssTempFileName);

  /// The first job of the kind (and key); out strings are freed first and may be null.
  bool FindServerConfigJob(GUID* jobId, BSTR* tempFileName);
  bool FindPurchasedPkgListJob(GUID* jobId, BSTR* tempFileName);
  bool FindPkgJob(GUID* jobId, const wchar_t* pkgCode, BSTR* pkgFileName, BSTR* tempFileName);
  bool FindPkgConfigJob(GUID* jobId, const wchar_t* pkgCode, int pkgConfigMode, BSTR* tempFileName);
  bool FindPkgCatUpdateListJob(GUID* jobId, BSTR* tempFileName);
  bool FindPkgCatUpdateJob(GUID* jobId, const wchar_t* pkgCatUpdateFileName, BSTR* tempFileName);
  bool FindStyleSheetsJob(GUID* jobId, BSTR* xsltTempFileName, BSTR* cssTempFileName);

  /// The job's Type, or false and 0.
  bool GetJobType(const GUID& jobId, int* type);
  /// The job's values when it exists and is of the kind.
  bool GetServerConfigJob(const GUID& jobId, BSTR* tempFileName);
  bool GetPurchasedPkgListJob(const GUID& jobId, BSTR* tempFileName);
  bool GetPkgJob(const GUID& jobId, BSTR* pkgCode, BSTR* pkgFileName, BSTR* tempFileName);
  bool GetPkgConfigJob(const GUID& jobId, BSTR* pkgCode, int* pkgConfigMode, BSTR* tempFileName);
  bool GetPkgCatUpdateListJob(const GUID& jobId, BSTR* tempFileName);
  bool GetPkgCatUpdateJob(const GUID& jobId, BSTR* pkgCatUpdateFileName, BSTR* tempFileName);
  bool GetStyleSheetsJob(const GUID& jobId, BSTR* xsltTempFileName, BSTR* cssTempFileName);

  int GetJobCount();
  /// Empties `ids`, then appends the id of every job in order.
  void GetJobIds(CGuidArray& ids);
  void RemoveJob(const GUID& jobId);
  void RemoveJobsNotIn(const CGuidArray& keep);
  /// Replaces a non-empty list by a new empty one.
  void RemoveAllJobs();
  bool IsDirty() const { return m_dirty; }

 private:
  /// An out value of a read: the attribute and where it goes.
  struct Out {
    const char* name;
    BSTR* text = nullptr;
    int* number = nullptr;
  };
  using Attributes = std::initializer_list<std::pair<const char*, std::string>>;

  std::string MainPath() const { return m_folder + "Downloads.xml"; }
  std::string BackupPath() const { return m_folder + "Downloads.bak"; }
  void Lock();
  void CreateEmptyList();
  void SelectRoot();
  xmlNodePtr Root() const;
  std::vector<xmlNodePtr> JobElements() const;
  void AddJob(const GUID& jobId, int type, Attributes attributes);
  bool FindJob(int type, Attributes keys, GUID* jobId, std::initializer_list<Out> outs);
  bool GetJob(const GUID& jobId, int type, std::initializer_list<Out> outs);
  xmlNodePtr FindById(const GUID& jobId) const;
  void ReadOut(xmlNodePtr job, const Out& out) const;

  std::string m_folder;
  schema::XmlDocumentPtr m_document;
  xmlNodePtr m_root = nullptr;
  bool m_dirty = false;
  std::unique_ptr<registry::FileLock> m_lock;
};

namespace testing {
/// Calls `hook` with the number of each step of SaveList as it is reached (1 before the
/// backup is written, 2 after it, 3 after the new list is written to its temporary file, 4
/// after it took the list's place, 5 after the backup was deleted); null: none. For the
/// tests that kill a process at each step.
void SetSaveStepHook(void (*hook)(int step));
} // namespace testing

} // namespace download
