/*
 * Keeps the records of background jobs as an XML tree, one AsyncJob element per job, stored in a
 * main file with a backup during saves. LoadList or CreateEmptyList must run before records are
 * used, since Root raises E_UNEXPECTED without a tree. Adding and removing change only the tree
 * and set m_dirty; SaveList brings it to disk. The typed Add, Find and Get methods translate their
 * arguments into attribute names and leave the work to AddJob, FindJob and GetJob. Loading and
 * saving take a file lock that the object then keeps.
 */
#include "content/download/CAsyncJobList.h"

#include "content/download/DownloadError.h"
#include "content/schema/CNodeException.h"
#include "content/schema/DomError.h"
#include "platform/com/WideText.h"

#include <cstdio>
#include <cstring>
#include <libxml/tree.h>
#include <unistd.h>

namespace download {
namespace {

// Called between the stages of SaveList, so a test can stop or look at the files there. It is
// shared by all lists and null unless set.
void (*g_saveStepHook)(int) = nullptr;

void Step(int step) {
  if (g_saveStepHook != nullptr) g_saveStepHook(step);
}

// The root name must be the one SelectRoot demands.
constexpr const char* kInitialList = "<?xml version=\"1.0\"?><AsyncJobList Version=\"1.0\"/>";
constexpr const char* kTempAttributes[] = {"TempFileName", "XSLTTempFileName", "CSSTempFileName"};

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// Asks for read access, so a file that is there but not readable counts as absent.
bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// Lets JobElements pass over the white space of an indented file. Comments and other text are not
// blank and are rejected there.
bool IsBlankText(const xmlNode* node) {
  if (node->type != XML_TEXT_NODE) return false;
  for (const xmlChar* c = node->content; c != nullptr && *c != 0; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') return false;
  }
  return true;
}

// An element in a namespace does not match, even if its local name does.
bool IsNamed(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && node->ns == nullptr &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

/// The attribute's text, or nothing when absent.
std::optional<std::string> Attribute(xmlNodePtr node, const char* name) {
  // libxml2 returns a copy that the caller has to free.
  xmlChar* value = xmlGetNoNsProp(node, X(name));
  if (value == nullptr) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

/// An integer attribute: exactly one decimal number scanned, else E_UNEXPECTED.
int Number(xmlNodePtr node, const char* name) {
  const std::optional<std::string> text = Attribute(node, name);
  int value = 0;
  if (!text || std::sscanf(text->c_str(), "%d", &value) != 1) RaiseError(E_UNEXPECTED);
  return value;
}

int TypeOf(xmlNodePtr node) {
  const int type = Number(node, "Type");
  // Type must be 1 to 8; 0 is left free for GetJobType to mean "no such job".
  if (type < 1 || type > 8) RaiseError(E_UNEXPECTED);
  return type;
}

GUID IdOf(xmlNodePtr node) {
  const std::optional<std::string> text = Attribute(node, "AsyncJobID");
  const std::optional<GUID> id = text ? com::ParseGuid(*text) : std::nullopt;
  if (!id) RaiseError(E_UNEXPECTED);
  return *id;
}

// Null becomes an empty text, which AddJob leaves out, so a null argument ends up as a missing
// attribute.
std::string Utf8(const wchar_t* text) { return text != nullptr ? com::ToUtf8(text) : std::string(); }

// Frees what the caller's variable held, so it must be null or a valid BSTR on entry, never
// uninitialised. A null pointer means that the output is not wanted.
void FreeOut(BSTR* text) {
  if (text != nullptr) {
    SysFreeString(*text);
    *text = nullptr;
  }
}

/// Removes a file; a file that is not there is fine.
void Remove(const std::string& path) { unlink(path.c_str()); }

} // namespace

namespace testing {
void SetSaveStepHook(void (*hook)(int step)) { g_saveStepHook = hook; }
} // namespace testing

CAsyncJobList::~CAsyncJobList() = default;

// m_folder always ends in '/', because paths are made by appending to it: "a/b" becomes "a/b/",
// and null or an empty text becomes "/".
void CAsyncJobList::SetFolder(const char* folder) {
  m_folder = folder != nullptr ? folder : "";
  if (m_folder.empty() || m_folder.back() != '/') m_folder += '/';
}

// May be called repeatedly. The lock is kept only once it is acquired, so a failed call can be
// tried again.
void CAsyncJobList::Lock() {
  if (m_lock) return;
  auto lock = std::make_unique<registry::FileLock>();
  if (!lock->Acquire(m_folder + "Downloads")) RaiseError(E_FAIL);
  m_lock = std::move(lock);
}

// Does not touch m_dirty: the callers set it, since the new list is not on disk yet.
void CAsyncJobList::CreateEmptyList() {
  try {
    m_document = schema::XmlDocument::Parse(kInitialList, "Downloads.xml");
  } catch (const schema::CNodeException&) {
    RaiseError(E_UNEXPECTED);
  } catch (const std::exception&) {
    RaiseError(E_OUTOFMEMORY);
  }
  SelectRoot();
}

void CAsyncJobList::SelectRoot() {
  xmlNodePtr root = xmlDocGetRootElement(m_document->Get());
  if (root == nullptr || !IsNamed(root, "AsyncJobList")) RaiseError(E_UNEXPECTED);
  // Points into m_document and is valid only as long as that document lives.
  m_root = root;
}

xmlNodePtr CAsyncJobList::Root() const {
  if (m_root == nullptr) RaiseError(E_UNEXPECTED);
  return m_root;
}

// Takes the main file if it parses, otherwise the backup, otherwise an empty list. With a broken
// main file and a good backup, the main file is deleted, the backup is loaded and copied into its
// place, and then the backup is removed.
void CAsyncJobList::LoadList() {
  Lock();
  // Cleared together with the document, so after a failed load Root raises an error and does not
  // return a pointer into freed nodes.
  m_root = nullptr;
  m_document.reset();
  // Parses one file of the list: the document, or null when it is not well-formed.
  auto parse = [](const std::string& path) -> schema::XmlDocumentPtr {
    std::string bytes;
    registry::FileIdentity identity;
    // A failed read raises an error and does not return null, because the code below deletes a
    // file for which it gets null. Only content that was read and is not well-formed may lead to
    // that.
    if (!registry::ReadWholeFile(path, &bytes, &identity)) RaiseError(E_OUTOFMEMORY);
    try {
      return schema::XmlDocument::Parse(bytes, path);
    } catch (const schema::CNodeException&) {
      return nullptr;
    } catch (const std::exception&) {
      RaiseError(E_OUTOFMEMORY);
    }
  };
  const std::string main = MainPath();
  const std::string backup = BackupPath();
  if (Exists(main)) {
    m_document = parse(main);
    if (!m_document) Remove(main);
  }
  if (Exists(backup)) {
    if (m_document) {
      Remove(backup);  // stale: the main file is good
    } else if ((m_document = parse(backup))) {
      std::string bytes;
      registry::FileIdentity identity;
      // The backup goes only when its content is safely in the main file. If the copy fails, the
      // backup stays for the next load, and the list in memory is usable either way.
      if (registry::ReadWholeFile(backup, &bytes, &identity) && registry::ReplaceFile(main, bytes)) {
        Remove(backup);
      }
    } else {
      Remove(backup);
    }
  }
  if (m_document) {
    // Well-formed content with another root element raises E_UNEXPECTED here and is not replaced
    // by an empty list.
    SelectRoot();
    m_dirty = false;
  } else {
    CreateEmptyList();
    // Neither file gave a list, so the empty one still has to be saved.
    m_dirty = true;
  }
}

// Apart from the lock, failures are not raised: the method returns early and m_dirty stays as it
// was, which is how a caller can tell that the list was not saved.
void CAsyncJobList::SaveList() {
  Lock();
  if (!m_document) return;
  std::string text;
  try {
    text = m_document->Serialize();
  } catch (const std::exception&) {
    return;
  }
  const std::string main = MainPath();
  const std::string backup = BackupPath();
  std::string temporary;
  if (Exists(main)) {
    Step(1);
    std::string old;
    registry::FileIdentity identity;
    // The old list is copied to the backup before anything else changes. If that fails, the backup
    // is removed and the main file is still the old list.
    if (!registry::ReadWholeFile(main, &old, &identity) || !registry::ReplaceFile(backup, old)) {
      Remove(backup);
      return;
    }
    Step(2);
    // The new list goes to a temporary file that is renamed over the old one, so the main
    // file is always whole; the backup covers a crash between the two lists all the same.
    if (!registry::WriteTemporary(main, text, &temporary)) return;
    Step(3);
    if (!registry::PublishTemporary(temporary, main)) return;
    Step(4);
    // Not needed once the new main file is in place. After a crash just before this, LoadList
    // finds both files and prefers the main one.
    Remove(backup);
    Step(5);
  } else {
    // There is no old list to protect, so no backup is made. Steps 3 and 4 mark the same points as
    // above, before and after the rename.
    if (!registry::WriteTemporary(main, text, &temporary)) return;
    Step(3);
    if (!registry::PublishTemporary(temporary, main)) return;
    Step(4);
  }
  m_dirty = false;
}

// Returns the elements in file order as a snapshot whose pointers hold until the element is freed.
// A single foreign node under the root raises E_UNEXPECTED, and so stops every method that goes
// through this one.
std::vector<xmlNodePtr> CAsyncJobList::JobElements() const {
  std::vector<xmlNodePtr> jobs;
  for (xmlNodePtr child = Root()->children; child != nullptr; child = child->next) {
    if (IsBlankText(child)) continue;
    if (!IsNamed(child, "AsyncJob")) RaiseError(E_UNEXPECTED);
    jobs.push_back(child);
  }
  return jobs;
}

// Does not check whether the id is already recorded; FindById would then return the earlier
// element. Until xmlAddChild succeeds the element belongs to this method, so each failure path
// frees it.
void CAsyncJobList::AddJob(const GUID& jobId, int type, Attributes attributes) {
  xmlNodePtr root = Root();
  xmlNodePtr job = xmlNewDocNode(m_document->Get(), nullptr, X("AsyncJob"), nullptr);
  if (job == nullptr) RaiseError(E_OUTOFMEMORY);
  auto set = [&](const char* name, const std::string& value) {
    if (xmlSetProp(job, X(name), X(value.c_str())) == nullptr) {
      xmlFreeNode(job);
      RaiseError(E_OUTOFMEMORY);
    }
  };
  set("AsyncJobID", com::GuidToString(jobId));
  set("Type", std::to_string(type));
  for (const auto& [name, value] : attributes) {
    // An empty value is not written, so it reads back as an absent attribute.
    if (!value.empty()) set(name, value);
  }
  if (xmlAddChild(root, job) == nullptr) {
    xmlFreeNode(job);
    RaiseError(E_OUTOFMEMORY);
  }
  m_dirty = true;
}

// Reads one attribute into the caller's variable. A number must be present and valid, while an
// absent text just leaves the output as the caller cleared it.
void CAsyncJobList::ReadOut(xmlNodePtr job, const Out& out) const {
  if (out.number != nullptr) {
    const int value = Number(job, out.name);
    if (std::strcmp(out.name, "PkgConfigMode") == 0 && value != 0 && value != 1) {
      RaiseError(E_UNEXPECTED);
    }
    *out.number = value;
    return;
  }
  if (out.text == nullptr) return;
  const std::optional<std::string> value = Attribute(job, out.name);
  if (!value) return;
  // A temporary file name must be one of ours: "{GUID}.tmp" directly in the Temp folder, so
  // that no record makes us read, hand on or delete another file.
  for (const char* temp : kTempAttributes) {
    if (std::strcmp(out.name, temp) != 0) continue;
    const std::string folder = m_folder + "Temp/";
    // 42 is the 38 characters of a GUID with braces plus the 4 of ".tmp": with the folder
    // "/d/Temp/" (8 characters) the path has exactly 50. The length is compared first, which keeps
    // the later positions within the text.
    const bool ours = value->size() == folder.size() + 42 && value->compare(0, folder.size(), folder) == 0 &&
                      value->compare(value->size() - 4, 4, ".tmp") == 0 &&
                      com::ParseGuid(std::string_view(*value).substr(folder.size(), 38)).has_value();
    if (!ours) RaiseError(E_UNEXPECTED);
  }
  *out.text = SysAllocString(com::FromUtf8(*value).c_str());
  // The argument is never null, so a null result means that memory ran out.
  if (*out.text == nullptr) RaiseError(E_OUTOFMEMORY);
}

// Returns the first job in file order with this type and all the keys. Outputs are cleared before
// the search, so without a match the id is GUID_NULL and the texts are null. Strings handed out
// belong to the caller.
bool CAsyncJobList::FindJob(int type, Attributes keys, GUID* jobId, std::initializer_list<Out> outs) {
  *jobId = GUID_NULL;
  for (const Out& out : outs) FreeOut(out.text);
  const std::string typeText = std::to_string(type);
  for (xmlNodePtr job : JobElements()) {
    // Compared as text in the form AddJob writes, so a Type of "03" is not found as 3.
    if (Attribute(job, "Type") != typeText) continue;
    bool matches = true;
    // An absent attribute matches no key, not even an empty one.
    for (const auto& [name, value] : keys) matches = matches && Attribute(job, name) == value;
    if (!matches) continue;
    *jobId = IdOf(job);
    for (const Out& out : outs) ReadOut(job, out);
    return true;
  }
  return false;
}

// Compares text, so an id is found only in the spelling that GuidToString produces. Returns the
// first match, or null.
xmlNodePtr CAsyncJobList::FindById(const GUID& jobId) const {
  const std::string id = com::GuidToString(jobId);
  for (xmlNodePtr job : JobElements()) {
    if (Attribute(job, "AsyncJobID") == id) return job;
  }
  return nullptr;
}

// A job of another type is reported like a missing one. Text outputs are then null, but a number
// output keeps its old value.
bool CAsyncJobList::GetJob(const GUID& jobId, int type, std::initializer_list<Out> outs) {
  for (const Out& out : outs) FreeOut(out.text);
  xmlNodePtr job = FindById(jobId);
  if (job == nullptr || TypeOf(job) != type) return false;
  for (const Out& out : outs) ReadOut(job, out);
  return true;
}

void CAsyncJobList::AddServerConfigJob(const GUID& jobId, const wchar_t* tempFileName) {
  AddJob(jobId, ASYNC_JOB_SERVER_CONFIG, {{"TempFileName", Utf8(tempFileName)}});
}
void CAsyncJobList::AddPurchasedPkgListJob(const GUID& jobId, const wchar_t* tempFileName) {
  AddJob(jobId, ASYNC_JOB_PURCHASED_PKG_LIST, {{"TempFileName", Utf8(tempFileName)}});
}
void CAsyncJobList::AddPkgJob(const GUID& jobId, const wchar_t* pkgCode, const wchar_t* pkgFileName,
                              const wchar_t* tempFileName) {
  AddJob(jobId, ASYNC_JOB_PKG,
         {{"PkgCode", Utf8(pkgCode)}, {"PkgFileName", Utf8(pkgFileName)}, {"TempFileName", Utf8(tempFileName)}});
}
// pkgConfigMode has to be 0 or 1. It is stored unchecked, and GetPkgConfigJob raises E_UNEXPECTED
// for any other value.
void CAsyncJobList::AddPkgConfigJob(const GUID& jobId, const wchar_t* pkgCode, int pkgConfigMode,
                                    const wchar_t* tempFileName) {
  AddJob(jobId, ASYNC_JOB_PKG_CONFIG,
         {{"PkgCode", Utf8(pkgCode)},
          {"PkgConfigMode", std::to_string(pkgConfigMode)},
          {"TempFileName", Utf8(tempFileName)}});
}
void CAsyncJobList::AddPkgCatUpdateListJob(const GUID& jobId, const wchar_t* tempFileName) {
  AddJob(jobId, ASYNC_JOB_PKG_CAT_UPDATE_LIST, {{"TempFileName", Utf8(tempFileName)}});
}
void CAsyncJobList::AddPkgCatUpdateJob(const GUID& jobId, const wchar_t* pkgCatUpdateFileName,
                                       const wchar_t* tempFileName) {
  AddJob(jobId, ASYNC_JOB_PKG_CAT_UPDATE,
         {{"PkgCatUpdateFileName", Utf8(pkgCatUpdateFileName)}, {"TempFileName", Utf8(tempFileName)}});
}
void CAsyncJobList::AddStyleSheetsJob(const GUID& jobId, const wchar_t* xsltTempFileName,
                                      const wchar_t* cssTempFileName) {
  AddJob(jobId, ASYNC_JOB_STYLE_SHEETS,
         {{"XSLTTempFileName", Utf8(xsltTempFileName)}, {"CSSTempFileName", Utf8(cssTempFileName)}});
}

// There are no keys, so the first job of this type is taken. The same holds for the other Find
// methods that pass an empty key list.
bool CAsyncJobList::FindServerConfigJob(GUID* jobId, BSTR* tempFileName) {
  return FindJob(ASYNC_JOB_SERVER_CONFIG, {}, jobId, {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::FindPurchasedPkgListJob(GUID* jobId, BSTR* tempFileName) {
  return FindJob(ASYNC_JOB_PURCHASED_PKG_LIST, {}, jobId, {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::FindPkgJob(GUID* jobId, const wchar_t* pkgCode, BSTR* pkgFileName, BSTR* tempFileName) {
  return FindJob(ASYNC_JOB_PKG, {{"PkgCode", Utf8(pkgCode)}}, jobId,
                 {{"PkgFileName", pkgFileName}, {"TempFileName", tempFileName}});
}
// The mode is matched as the decimal text that AddPkgConfigJob wrote.
bool CAsyncJobList::FindPkgConfigJob(GUID* jobId, const wchar_t* pkgCode, int pkgConfigMode,
                                     BSTR* tempFileName) {
  return FindJob(ASYNC_JOB_PKG_CONFIG,
                 {{"PkgCode", Utf8(pkgCode)}, {"PkgConfigMode", std::to_string(pkgConfigMode)}}, jobId,
                 {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::FindPkgCatUpdateListJob(GUID* jobId, BSTR* tempFileName) {
  return FindJob(ASYNC_JOB_PKG_CAT_UPDATE_LIST, {}, jobId, {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::FindPkgCatUpdateJob(GUID* jobId, const wchar_t* pkgCatUpdateFileName,
                                        BSTR* tempFileName) {
  return FindJob(ASYNC_JOB_PKG_CAT_UPDATE, {{"PkgCatUpdateFileName", Utf8(pkgCatUpdateFileName)}}, jobId,
                 {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::FindStyleSheetsJob(GUID* jobId, BSTR* xsltTempFileName, BSTR* cssTempFileName) {
  return FindJob(ASYNC_JOB_STYLE_SHEETS, {}, jobId,
                 {{"XSLTTempFileName", xsltTempFileName}, {"CSSTempFileName", cssTempFileName}});
}

// The type stays 0 both for an unknown id and when TypeOf raises an error.
bool CAsyncJobList::GetJobType(const GUID& jobId, int* type) {
  *type = 0;
  xmlNodePtr job = FindById(jobId);
  if (job == nullptr) return false;
  *type = TypeOf(job);
  return true;
}

bool CAsyncJobList::GetServerConfigJob(const GUID& jobId, BSTR* tempFileName) {
  return GetJob(jobId, ASYNC_JOB_SERVER_CONFIG, {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::GetPurchasedPkgListJob(const GUID& jobId, BSTR* tempFileName) {
  return GetJob(jobId, ASYNC_JOB_PURCHASED_PKG_LIST, {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::GetPkgJob(const GUID& jobId, BSTR* pkgCode, BSTR* pkgFileName, BSTR* tempFileName) {
  return GetJob(jobId, ASYNC_JOB_PKG,
                {{"PkgCode", pkgCode}, {"PkgFileName", pkgFileName}, {"TempFileName", tempFileName}});
}
bool CAsyncJobList::GetPkgConfigJob(const GUID& jobId, BSTR* pkgCode, int* pkgConfigMode, BSTR* tempFileName) {
  // The mode uses the number slot, with null in the text slot, so ReadOut parses it and checks its
  // range.
  return GetJob(jobId, ASYNC_JOB_PKG_CONFIG,
                {{"PkgCode", pkgCode}, {"PkgConfigMode", nullptr, pkgConfigMode}, {"TempFileName", tempFileName}});
}
bool CAsyncJobList::GetPkgCatUpdateListJob(const GUID& jobId, BSTR* tempFileName) {
  return GetJob(jobId, ASYNC_JOB_PKG_CAT_UPDATE_LIST, {{"TempFileName", tempFileName}});
}
bool CAsyncJobList::GetPkgCatUpdateJob(const GUID& jobId, BSTR* pkgCatUpdateFileName, BSTR* tempFileName) {
  return GetJob(jobId, ASYNC_JOB_PKG_CAT_UPDATE,
                {{"PkgCatUpdateFileName", pkgCatUpdateFileName}, {"TempFileName", tempFileName}});
}
bool CAsyncJobList::GetStyleSheetsJob(const GUID& jobId, BSTR* xsltTempFileName, BSTR* cssTempFileName) {
  return GetJob(jobId, ASYNC_JOB_STYLE_SHEETS,
                {{"XSLTTempFileName", xsltTempFileName}, {"CSSTempFileName", cssTempFileName}});
}

int CAsyncJobList::GetJobCount() { return static_cast<int>(JobElements().size()); }

// An element without a valid id raises an error, and ids then holds only those before it.
void CAsyncJobList::GetJobIds(CGuidArray& ids) {
  ids.RemoveAll();
  for (xmlNodePtr job : JobElements()) {
    if (!ids.Append(IdOf(job))) RaiseError(E_OUTOFMEMORY);
  }
}

void CAsyncJobList::RemoveJob(const GUID& jobId) {
  xmlNodePtr job = FindById(jobId);
  if (job == nullptr) return;
  // xmlFreeNode does not detach the node, so its neighbours would keep pointing at freed memory
  // without the unlink.
  xmlUnlinkNode(job);
  xmlFreeNode(job);
  m_dirty = true;
}

// Walks a snapshot, so freeing an element does not disturb the loop. If nothing is removed m_dirty
// is unchanged, which lets ReconcileJobs skip the save.
void CAsyncJobList::RemoveJobsNotIn(const CGuidArray& keep) {
  const std::vector<xmlNodePtr> jobs = JobElements();
  for (auto it = jobs.rbegin(); it != jobs.rend(); ++it) {
    if (keep.IndexOf(IdOf(*it)) >= 0) continue;
    xmlUnlinkNode(*it);
    xmlFreeNode(*it);
    m_dirty = true;
  }
}

void CAsyncJobList::RemoveAllJobs() {
  if (JobElements().empty()) return;
  // Cleared first because CreateEmptyList frees the old document. If it raises an error, Root then
  // refuses access and returns no stale pointer.
  m_root = nullptr;
  CreateEmptyList();
  m_dirty = true;
}

} // namespace download
