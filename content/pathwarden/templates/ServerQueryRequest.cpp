/*
 * Turns a query into a URL and a pair of file paths, judges the cached answer and replaces it by a
 * download. Init must succeed first, because the other steps work on the URL, paths and stamp it
 * sets. IsCacheValid and IsCacheFresh then tell whether the file can be used and whether it is
 * current, and ReadCachedText delivers it. Fetch downloads into m_downloaded, stores that through
 * WriteCacheFiles and reports to the callback, which is held as a plain pointer and not owned.
 */
#include "content/pathwarden/templates/ServerQueryRequest.h"

#include "content/download/CServerUrl.h"
#include "content/download/NerbDownload.h"
#include "content/library/LibraryText.h"
#include "content/library/PackageServerRequest.h"
#include "content/navigation/BstrText.h"
#include "content/pathwarden/templates/UnicodeTextFile.h"
#include "platform/com/ComPtr.h"
#include "shared/settings/FileLocations.h"
#include "shared/settings/Settings.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace pathwarden {

namespace {

constexpr char kArticleAction[] = "getArticle";
constexpr std::size_t kMostMarkers = 3;

struct DefaultPath {
  const char* code;
  const char* path;
};
// The number of "%s" in a template decides how many values are filled in and how the cache key is
// made: 2 for TopTen, 3 for Article, 1 for Service and none for PromotionalBanner.
constexpr std::array<DefaultPath, 4> kDefaultPaths{{
    {"TopTen", "/service/index.html?action=%s&mode=%s"},
    {"Article", "/service/index.html?action=%s&timestamp=%s&type=%s"},
    {"Service", "/service/index.html?action=%s"},
    {"PromotionalBanner", "/home/banner.html"},
}};

/// The template the server configuration holds for `code`; empty when it answers none.
std::string ConfiguredTemplate(INerbDownloadData& data, const std::string& code) {
  navigation::OwnedBstr urlTemplate;
  if (data.GetServerURL(com::FromUtf8(code).c_str(), urlTemplate.Out()) != S_OK) return {};
  return urlTemplate.Text();
}

/// The folder "<data>/Downloads/Cache/", made when missing; empty without a data folder.
std::string CacheFolder() {
  const std::string data = settings::GetDataPath();
  if (data.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(data) / "Downloads" / "Cache";
  std::error_code error;
  // The error is not reported here; without the folder, the later write of the cache file fails
  // and Fetch returns kFetchFailed.
  std::filesystem::create_directories(folder, error);
  return folder.string() + "/";
}

std::time_t ModificationTime(const std::string& path, bool& exists) {
  struct stat status {};
  // A separate flag is needed because 0 is also a possible modification time.
  exists = ::stat(path.c_str(), &status) == 0;
  return exists ? status.st_mtime : 0;
}

} // namespace

std::string ServerQueryRequest::DefaultTemplate(const std::string& code, const std::string& baseUrl) {
  for (const DefaultPath& entry : kDefaultPaths) {
    if (code == entry.code) return baseUrl + entry.path;
  }
  return {};
}

bool ServerQueryRequest::Init(IUnknown* context, const ServerQuery& query, IServerQueryCallback* callback) {
  m_query = query;
  m_callback = callback;
  com::ComPtr<INerbDownloadData> data;
  if (!context || FAILED(context->QueryInterface(com::IidOf<INerbDownloadData>(), data.PutVoid())) || !data) {
    return false;
  }
  // The parameter is cut at its slashes and anything after a second one is ignored: "17/news/x"
  // has slashes at 2 and 7, giving "17" and, with length 7 - 2 - 1 = 4, "news". Without a slash
  // the whole text is part1 and part2 stays empty.
  std::string part1, part2;
  if (query.parameter) {
    const std::string& parameter = *query.parameter;
    const std::size_t first = parameter.find('/');
    part1 = parameter.substr(0, first);
    if (first != std::string::npos) {
      const std::size_t second = parameter.find('/', first + 1);
      part2 = parameter.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
  }
  std::string urlTemplate = ConfiguredTemplate(*data, query.code);
  if (urlTemplate.empty()) {
    std::string base = settings::ReadSettingText(library::kInstallationSection, library::kWebServiceBaseUrlValue, "");
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.empty()) return false;
    urlTemplate = DefaultTemplate(query.code, base);
    if (urlTemplate.empty()) return false;
  }
  // The template is filled by plain substitution, never used as a format; each value is
  // percent-encoded so that it cannot change the request's path or query.
  download::CServerUrl url(nullptr);
  url.SetTemplate(urlTemplate);
  const std::size_t markers = url.PlaceholderCount();
  // This limit also keeps the loop below inside the values array.
  if (markers > kMostMarkers) return false;
  const std::string action = query.action.value_or(std::string());
  const std::array<const std::string*, kMostMarkers> values{&action, &part1, &part2};
  for (std::size_t i = 0; i < markers; ++i) url.SetPlaceholder(i, std::string_view(*values[i]));
  url.BuildUrl();
  m_url = url.Url();
  // The key names the cache file. TopTen with action "list" and parameter "week" gives
  // "list_week", hence "TopTen_list_week.xml". For getArticle with "17/news" the key is
  // "getArticle_news" and "17" becomes the stamp, so a newer stamp replaces the same file instead
  // of adding another.
  std::string key = action;
  if (markers == 2) {
    key += "_" + part1;
  } else if (markers == 3 && action == kArticleAction) {
    key += "_" + part2;
    m_stamp = library::Utf16(part1);
    m_stamped = true;
  }
  const std::string folder = CacheFolder();
  if (folder.empty()) return false;
  m_stampFilePath = folder + query.code + "_" + key;
  m_cacheFilePath = m_stampFilePath + ".xml";
  return true;
}

bool ServerQueryRequest::IsCacheValid() const {
  std::error_code error;
  const auto size = std::filesystem::file_size(m_cacheFilePath, error);
  if (error || size == 0) return false;
  // With "17" in the stamp file, a request stamped "18" finds the cache invalid and its old text
  // is not shown.
  return !m_stamped || ReadBareUtf16File(m_stampFilePath) == m_stamp;
}

bool ServerQueryRequest::IsCacheFresh(std::time_t now) const {
  bool exists = false;
  const std::time_t written = ModificationTime(m_cacheFilePath, exists);
  if (!exists) return false;
  // Calendar days in local time are compared, not ages: a file written at 00:10 is still fresh at
  // 23:50 that day. One written at 23:55 is fresh at 00:04 the next day of the same month (540 /
  // 60 = 9) and stale at 00:05 (600 / 60 = 10).
  std::tm file{}, current{};
  localtime_r(&written, &file);
  localtime_r(&now, &current);
  if (file.tm_year < current.tm_year || file.tm_mon < current.tm_mon) return false;
  if (file.tm_mday >= current.tm_mday) return true;
  // An answer from shortly before midnight stays fresh for its first ten minutes.
  return (now - written) / 60 < 10;
}

std::size_t ServerQueryRequest::ReadCachedText(std::u16string& text) const {
  if (!m_downloaded.empty()) {
    text = m_downloaded;
    return text.size();
  }
  text.clear();
  UnicodeTextFile file;
  // ReadAll can leave the lines read before an error, so a failed read drops them.
  if (file.Open(m_cacheFilePath, UnicodeTextFile::modeRead) && !file.ReadAll(text)) text.clear();
  return text.size();
}

bool ServerQueryRequest::WriteCacheFiles() const {
  // The answer goes first: if the stamp were written and the answer then failed, IsCacheValid
  // would accept the old answer under the new stamp.
  if (!ReplaceTextFile(m_cacheFilePath, m_downloaded, TextFileForm::Unicode)) return false;
  return !m_stamped || ReplaceTextFile(m_stampFilePath, m_stamp, TextFileForm::BareUtf16);
}

int ServerQueryRequest::Fetch(const std::atomic<bool>& abort) {
  library::PackageServerRequest request(library::PackageServerRequest::kDefaultTimeout, &abort);
  // The flag is checked again after the transfer, since it can be set just as the download
  // completes.
  const bool fetched = request.HttpGetToBuffer(m_url) == 0 && !abort.load();
  if (fetched) {
    // The answer is this system's narrow text (UTF-8), ended at its first zero byte.
    std::string bytes = request.Buffer().TerminatedText();
    bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
    m_downloaded = library::Utf16(bytes);
  }
  if (!fetched || !WriteCacheFiles()) {
    // After an abort the callback must not be touched, because Forget may already have returned to
    // its owner.
    if (!abort.load() && m_callback) m_callback->OnQueryFailed(m_query);
    return kFetchFailed;
  }
  if (!m_callback) return kFetchDone;
  // A callback that returns 2 ends the worker's loop through kFetchDoneStop.
  return m_callback->OnQueryComplete(m_query) == 2 ? kFetchDoneStop : kFetchDone;
}

} // namespace pathwarden
