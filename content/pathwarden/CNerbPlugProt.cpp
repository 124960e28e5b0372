#include "content/pathwarden/CNerbPlugProt.h"

#include "content/libraryaccess/ICrateshelfAccess.h"
#include "content/pathwarden/AsciiCase.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/DefaultPageStyleSheet.h"
#include "content/navigation/EventLogReport.h"
#include "content/pathwarden/NavigatorQuery.h"
#include "content/pathwarden/PlaceholderHandlers.h"
#include "content/pathwarden/ProtocolModule.h"
#include "content/navigation/PathContainment.h"
#include "content/resources/IAssetshelf.h"
#include "platform/com/TaskMemory.h"
#include "platform/registry/Registry.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/EventLog.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace pathwarden {
namespace {

/// The name by which package pages ask for the page style sheet.
constexpr char kPageStyleSheetName[] = "Stylesheet.xsl";

/// The content types of the endings the content side serves, for a settings store that
/// registers none.
std::string KnownContentType(std::string_view ending) {
  static constexpr std::pair<const char*, const char*> kTypes[] = {
      {".html", "text/html"}, {".htm", "text/html"},  {".css", "text/css"},   {".js", "text/javascript"},
      {".xsl", "text/xsl"},   {".png", "image/png"},  {".gif", "image/gif"},  {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"}, {".svg", "image/svg+xml"}, {".txt", "text/plain"},
  };
  for (const auto& [known, type] : kTypes)
    if (EqualsIgnoringCase(ending, known)) return type;
  return {};
}

void CloseFile(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

bool WriteAll(int fd, const void* bytes, std::size_t size) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= std::size_t(n);
  }
  return true;
}

} // namespace

CNerbPlugProt::~CNerbPlugProt() {
  if (!m_terminated) Terminate();
  m_readAhead.reset();
  m_stream.Reset();
  CloseFile(m_file);
  FinishCacheFile();
}

std::string CNerbPlugProt::GetContentType(const std::string& path) {
  const auto dot = path.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string_view ending = std::string_view(path).substr(dot);
  if (ending.substr(0, 4) == ".xml") return "text/xml";
  const std::string name(ending.substr(0, std::min(ending.find('?'), ending.size())));
  if (auto registered = registry::ReadString(HKEY_CLASSES_ROOT, name, "Content Type"); registered && !registered->empty())
    return registered->substr(0, 512);
  const std::string known = KnownContentType(name);
  return known.empty() ? "text/xml" : known;
}

ULONG CNerbPlugProt::TotalSize() const {
  std::lock_guard<std::mutex> guard(m_counterLock);
  return m_total;
}

std::string CNerbPlugProt::QueryValue(const char* key) const {
  std::string value;
  GetQueryValue(key, m_url, value);
  return value;
}

HRESULT CNerbPlugProt::Start(const std::string& url, IInternetProtocolSink* sink, IInternetBindInfo* bindInfo,
                             DWORD startFlags) {
  m_startFlags = startFlags;
  FinishCacheFile();
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    m_announced = m_delivered = m_total = 0;
    m_emptyReads = 0;
    m_firstData = true;
  }
  m_locked = false;
  m_terminated = false;
  m_sink = sink;
  m_bindInfo = bindInfo;
  m_url = url;
  m_bindFlags = 0;
  if (m_bindInfo) m_bindInfo->GetBindInfo(&m_bindFlags);

  m_parts = {};
  const HRESULT parsed = ParseContentURL(url, m_parts, ProtocolPackageAccess(), ProtocolAssetshelf());
  m_parts.contentFile.clear();
  m_scheme = ClassifyContentScheme(url);
  if (parsed != S_OK) {
    ReportFailure();
    return parsed;
  }
  if (startFlags & PI_FORCE_ASYNC) {
    if (!m_sink) return E_INVALIDARG;
    m_sink->Switch(ProtocolData{4, 0});
    return E_PENDING;
  }
  const HRESULT bound = Bind();
  if (FAILED(bound)) ReportFailure();
  return FAILED(bound) ? bound : S_OK;
}

HRESULT CNerbPlugProt::Continue(const ProtocolData& data) {
  if (data.state != 0) return E_FAIL;
  const HRESULT bound = Bind();
  if (FAILED(bound)) ReportFailure();
  return bound;
}

HRESULT CNerbPlugProt::Abort(HRESULT reason) {
  std::lock_guard<std::recursive_mutex> guard(m_requestLock);
  if (m_sink) m_sink->ReportResult(SUCCEEDED(reason) ? E_ABORT : reason, 0, {});
  return S_OK;
}

HRESULT CNerbPlugProt::Terminate() {
  std::lock_guard<std::recursive_mutex> guard(m_requestLock);
  m_terminated = true;
  m_bindInfo = nullptr;
  m_sink = nullptr;
  if (!m_locked) FinishCacheFile();
  return S_OK;
}

HRESULT CNerbPlugProt::LockRequest() {
  m_locked = true;
  return S_OK;
}

HRESULT CNerbPlugProt::UnlockRequest() {
  if (m_locked && m_terminated) FinishCacheFile();
  m_locked = false;
  return S_OK;
}

void CNerbPlugProt::ReportFailure() {
  std::lock_guard<std::recursive_mutex> guard(m_requestLock);
  if (m_sink) m_sink->ReportResult(S_FALSE, 1, kCouldNotOpenFile);
}

HRESULT CNerbPlugProt::Bind() {
  if (!m_sink) return E_FAIL;
  for (ULONG status : {BINDSTATUS_FINDINGRESOURCE, BINDSTATUS_CONNECTING, BINDSTATUS_SENDINGREQUEST})
    m_sink->ReportProgress(status, {});
  return m_scheme == ContentScheme::NerbLib ? BindNavigator() : BindXNerb();
}

HRESULT CNerbPlugProt::ServeStream(HRESULT found, IStream* stream) {
  com::ComPtr<IStream> held = com::ComPtr<IStream>::Attach(stream);
  if (FAILED(found) || found == S_FALSE || !held) return E_FAIL;
  STATSTG status{};
  if (FAILED(held->Stat(&status, STATFLAG_NONAME))) return E_FAIL;
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    m_total = static_cast<ULONG>(status.cbSize & 0xFFFFFFFFu);
  }
  m_stream = std::move(held);
  m_source = Source::Stream;
  return ReportDataAvailable(m_total);
}

HRESULT CNerbPlugProt::BindXNerb() {
  navigation::CPackageAccess* access = ProtocolPackageAccess();
  navigation::CPackageLayoutParser* parser = ProtocolLayoutParser();
  if (!access || !parser) return E_FAIL;
  const std::string& kind = m_parts.kind;
  const std::string& path = m_parts.path;
  const std::string& guid = m_parts.packageGuid;
  if (EqualsIgnoringCase(kind, "package")) return BindPackageMember();
  IStream* stream = nullptr;
  HRESULT found = E_FAIL;
  if (EqualsIgnoringCase(kind, "packagelayouts")) {
    const auto question = path.find('?');
    const std::string name = path.substr(0, question);
    const std::string format = QueryValue("DisplayFormatCode");
    if (question != std::string::npos && name == "ColorSchemeList.xml")
      found = parser->GetColorSchemeListStream(guid, format, &stream);
    else if (question != std::string::npos && name == "PackageLayout.xml")
      found = parser->GetLayoutStream(guid, format, &stream);
  } else if (EqualsIgnoringCase(kind, "pagelayouts")) {
    found = parser->GetPageLayoutStream(guid, QueryValue("PageFileName"), QueryValue("DisplayFormatCode"), &stream);
    if (FAILED(found) || !stream)
      navigation::ReportEventLogError(sys::EVENTLOG_ERROR_TYPE, navigation::kNonFatalErrorEvent, {"XML Error @ CNerbPlugProt::DoBindXNerb()"});
  } else if (EqualsIgnoringCase(kind, "stylesheets")) {
    found = access->GetStyleSheetStream(path, &stream);
    // Until a page style sheet was fetched from the server, the built-in one shows the pages.
    if (path == kPageStyleSheetName && (FAILED(found) || found == S_FALSE || !stream)) {
      if (stream) stream->Release();
      stream = nullptr;
      found = BuiltInPageStyleSheet(&stream);
    }
  } else if (EqualsIgnoringCase(kind, "packagecatalog")) {
    found = EqualsIgnoringCase(path, "PackageCatalogEntry.xml") ? access->GetPackageCatalogStream(guid, &stream)
                                                               : access->GetComponentListStream(&stream);
  } else if (EqualsIgnoringCase(kind, "packageenvironment") || EqualsIgnoringCase(kind, "packageconfiguration")) {
    if (EqualsIgnoringCase(path, "MinimumComponentVersionList.xml"))
      found = access->GetMinimumComponentVersionsStream(guid, &stream);
  } else if (EqualsIgnoringCase(kind, "stockimage")) {
    found = access->GetLayoutPrefsStream(path, &stream);
  }
  return ServeStream(found, stream);
}

HRESULT CNerbPlugProt::BuiltInPageStyleSheet(IStream** stream) {
  const std::string_view sheet = DefaultPageStyleSheet();
  return storage::CreateMemoryStream(std::span(reinterpret_cast<const std::uint8_t*>(sheet.data()), sheet.size()), stream);
}

HRESULT CNerbPlugProt::BindPackageMember() {
  IPackageStore* store = ProtocolPackageStore();
  if (!store || !navigation::IsContainedMemberPath(m_parts.path)) return E_FAIL;
  com::ComPtr<IStream> member;
  const HRESULT opened =
      store->OpenPackageMember(com::FromUtf8(m_parts.folder).c_str(), com::FromUtf8(m_parts.path).c_str(), member.Put());
  if (FAILED(opened)) return opened;
  if (!member) return E_FAIL;
  com::ComPtr<IStreamFileName> named;
  if (SUCCEEDED(member.As(named)) && named) {
    navigation::OwnedBstr fileName;
    if (FAILED(named->GetFileName(fileName.Out()))) return E_FAIL;
    return ServeFile(fileName.Text());
  }
  STATSTG status{};
  if (FAILED(member->Stat(&status, STATFLAG_NONAME))) return E_FAIL;
  if (status.cbSize > kDirectMemberLimit) {
    m_readAhead.reset();
    // The buffer's thread announces from now on; it waits for the request lock until the
    // request knows its size and source.
    std::lock_guard<std::recursive_mutex> request(m_requestLock);
    m_readAhead = std::make_unique<CNerbFileBuffer>(this, member.Get());
    std::lock_guard<std::mutex> counters(m_counterLock);
    m_total = m_readAhead->TotalSize();
    m_source = Source::ReadAhead;
    return S_OK;
  }
  return ServeStream(S_OK, member.Detach());
}

HRESULT CNerbPlugProt::ServeFile(const std::string& path) {
  // A file-backed member is served only when it really lies inside the package's folder.
  if (!navigation::RealPathLiesInside(path, m_parts.folder)) return E_FAIL;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return E_FAIL;
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return E_FAIL;
  }
  m_file = fd;
  m_source = Source::File;
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    m_total = static_cast<ULONG>(status.st_size & 0xFFFFFFFF);
  }
  m_sink->ReportProgress(BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE, GetContentType(m_parts.path));
  m_sink->ReportProgress(BINDSTATUS_CACHEFILENAMEAVAILABLE, path);
  return ReportDataAvailable(m_total);
}

HRESULT CNerbPlugProt::BindNavigator() {
  IAssetshelf* assetshelf = ProtocolAssetshelf();
  if (m_parts.kind != "navigator" || !assetshelf) return E_FAIL;
  ApplyNavigatorQuery(m_url, ProtocolLibrary(), m_handle);
  navigation::OwnedBstr name(m_parts.path);
  LONG exists = 0, binary = 0, html = 0, text = 0;
  if (FAILED(assetshelf->ResourceExists(name.Get(), &exists)) || !exists) return E_FAIL;
  assetshelf->IsBinary(name.Get(), &binary);
  assetshelf->IsHTML(name.Get(), &html);
  assetshelf->IsText(name.Get(), &text);
  m_chunks = std::make_unique<CChunkQueue>();
  if (binary) {
    BYTE* bytes = nullptr;
    ULONG size = 0;
    if (FAILED(assetshelf->GetRawResourceByName(name.Get(), &bytes, &size)) || !bytes) return E_FAIL;
    m_chunks->Append(bytes, size);
    CoTaskMemFree(bytes);
  } else if (html || text) {
    BSTR page = nullptr;
    const HRESULT got = html ? assetshelf->GetHTMLResourceByName(name.Get(), TRUE, &page)
                             : assetshelf->GetTextResourceByName(name.Get(), TRUE, &page);
    if (FAILED(got) || !page) return E_FAIL;
    const std::u16string pageText = com::ToUtf16(std::wstring_view(page, SysStringLen(page)));
    SysFreeString(page);
    ExpandPageText(pageText, html != 0);
  } else {
    return E_FAIL;
  }
  m_chunks->Flush(true);
  // The page is announced with the size its placeholders expanded it to, so the reader takes
  // every byte of a page that grew past what it read at once.
  const ULONG total = static_cast<ULONG>(m_chunks->Written() & 0xFFFFFFFFu);
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    m_total = total;
  }
  m_source = Source::Memory;
  m_sink->ReportProgress(BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE, GetContentType(m_parts.path));
  const HRESULT announced = ReportDataAvailable(total);
  return announced == S_FALSE ? E_FAIL : announced;
}

void CNerbPlugProt::OpenCacheFile() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zqxXXXXXX.tmp").string();
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0) return;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    m_cacheFile = fd;
    m_cacheFilePath = pattern;
  }
  m_sink->ReportProgress(BINDSTATUS_CACHEFILENAMEAVAILABLE, pattern);
}

void CNerbPlugProt::FinishCacheFile() {
  std::lock_guard<std::mutex> guard(m_counterLock);
  if (m_cacheFile < 0) return;
  RecordCacheFile(m_url, m_cacheFilePath);
  CloseFile(m_cacheFile);
}

HRESULT CNerbPlugProt::ReportDataAvailable(ULONG count) {
  std::lock_guard<std::recursive_mutex> request(m_requestLock);
  if (m_terminated || !IsProtocolModuleInitialised() || !m_sink) return E_ABORT;
  DWORD flags = BSCF_INTERMEDIATEDATANOTIFICATION;
  ULONG announced = 0, total = 0;
  bool first = false;
  {
    std::lock_guard<std::mutex> counters(m_counterLock);
    m_announced += count;
    first = std::exchange(m_firstData, false);
    announced = m_announced;
    total = m_total;
  }
  // The sink hears of the type and the cache file before the first bytes, so no Read can
  // come before the cache file exists; the counter lock is not held while the sink runs.
  if (first) {
    flags = BSCF_FIRSTDATANOTIFICATION;
    m_sink->ReportProgress(BINDSTATUS_VERIFIEDMIMETYPEAVAILABLE, GetContentType(m_parts.path));
    if ((m_bindFlags & BINDF_NEEDFILE) && m_source != Source::File) OpenCacheFile();
  }
  if (announced == total) flags |= BSCF_LASTDATANOTIFICATION | BSCF_DATAFULLYAVAILABLE;
  if (FAILED(m_sink->ReportData(flags, announced, total))) return 0;
  if (announced == total && m_sink) m_sink->ReportResult(S_OK, 0, {});
  return 0;
}

void CNerbPlugProt::ReportReadFailure() {
  std::lock_guard<std::recursive_mutex> request(m_requestLock);
  if (!m_terminated) ReportFailure();
}

void CNerbPlugProt::ExpandPageText(const std::u16string& text, bool isTemplate) {
  const auto appendText = [this](std::u16string_view part) { m_chunks->Append(part.data(), part.size() * 2); };
  if (!isTemplate) {
    appendText(text);
    return;
  }
  std::size_t done = 0;
  while (true) {
    std::size_t open = text.find(u"{?", done);
    if (open == std::u16string::npos) break;
    const std::size_t close = text.find(u'}', open);
    if (close == std::u16string::npos) break;
    appendText(std::u16string_view(text).substr(done, open - done));
    const std::string placeholder = com::ToUtf8(com::FromUtf16(std::u16string_view(text).substr(open, close - open + 1)));
    if (const auto handler = FindPlaceholderHandler(placeholder)) handler->Expand(*m_chunks, m_handle);
    done = close + 1;
  }
  appendText(std::u16string_view(text).substr(done));
}

void CNerbPlugProt::EndOfData() {
  // The read-ahead buffer stays until the request goes: this may run on its own thread.
  m_stream.Reset();
  FinishCacheFile();
  CloseFile(m_file);
  m_chunks.reset();
}

HRESULT CNerbPlugProt::Read(void* buffer, ULONG size, ULONG* read) {
  ULONG dummy = 0;
  if (!read) read = &dummy;
  *read = 0;
  bool atEnd = false;
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    atEnd = m_delivered == m_total;
    if (atEnd && ++m_emptyReads < 10) return S_FALSE;
  }
  if (atEnd) {
    std::lock_guard<std::recursive_mutex> request(m_requestLock);
    if (m_sink) m_sink->ReportResult(S_OK, 0, {});
    return S_FALSE;
  }
  HRESULT hr = E_FAIL;
  switch (m_source) {
    case Source::File: {
      const ssize_t n = ::read(m_file, buffer, size);
      hr = n < 0 || (n == 0 && size > 0) ? E_FAIL : S_OK;
      *read = n > 0 ? ULONG(n) : 0;
      break;
    }
    case Source::Memory: *read = static_cast<ULONG>(m_chunks->Read(buffer, size)); hr = S_OK; break;
    case Source::Stream: hr = m_stream->Read(buffer, size, read); break;
    case Source::ReadAhead: hr = m_readAhead->Read(buffer, size, read); break;
    case Source::None: break;
  }
  if (hr == E_PENDING) {
    *read = 0;
    return E_PENDING;
  }
  if (FAILED(hr)) return hr;
  bool finished = false;
  {
    std::lock_guard<std::mutex> guard(m_counterLock);
    if (m_cacheFile >= 0 && *read > 0 && !WriteAll(m_cacheFile, buffer, *read)) CloseFile(m_cacheFile);
    m_delivered += *read;
    // A stream that ends early is over, too: the reader must not wait for bytes forever.
    if (m_source == Source::Stream && *read == 0 && size > 0) return E_FAIL;
    finished = m_delivered >= m_total;
    if (finished) m_delivered = m_total;
  }
  if (!finished) return S_OK;
  EndOfData();
  return S_FALSE;
}

HRESULT CNerbPlugProt::Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) {
  if (m_source != Source::Stream || !m_stream) return E_FAIL;
  const HRESULT hr = m_stream->Seek(move, origin, newPosition);
  std::lock_guard<std::mutex> guard(m_counterLock);
  m_delivered = static_cast<ULONG>(move & 0xFFFFFFFF);
  return hr;
}

} // namespace pathwarden
