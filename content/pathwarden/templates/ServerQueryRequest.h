#pragma once
// One query of the web service for a navigator page section: its URL (the server
// configuration's template for the code, or the built-in one below the "WebServiceBaseURL"
// setting, filled by our own "%s" substitution), its cache file in "<data>/Downloads/Cache"
// ("<code>_<key>.xml", UTF-16 with mark) with an optional stamp file beside it, and the fetch
// that refreshes them. [one thread at a time]

#include "content/pathwarden/templates/IServerQueryCallback.h"

#include <atomic>
#include <ctime>
#include <string>

struct IUnknown;

namespace pathwarden {

class ServerQueryRequest {
 public:
  /// Fetch results.
  static constexpr int kFetchDone = 0;
  static constexpr int kFetchDoneStop = 2;
  static constexpr int kFetchFailed = -1;

  /// Sets the request up: URL, key and file paths. False when `context` offers no
  /// INerbDownloadData, the code has no template, the template holds more than three "%s" or
  /// there is no data folder. [page thread]
  bool Init(IUnknown* context, const ServerQuery& query, IServerQueryCallback* callback);

  /// The cache file exists and is not empty, and a stamped request's stamp file holds its
  /// stamp.
  bool IsCacheValid() const;
  /// Whether the cache file's local modification time counts as current at `now`: not from
  /// an earlier year or month; from the same day (or a later one); or from an earlier day of
  /// the month less than ten whole minutes before `now`.
  bool IsCacheFresh(std::time_t now) const;
  /// The downloaded text when there is one, else the cache file's text (empty when it cannot
  /// be read); its length.
  std::size_t ReadCachedText(std::u16string& text) const;
  /// Downloads the answer, writes the cache (and stamp) file and calls back. A failure
  /// (offline, status other than 200, a broken transfer, `abort` set) calls OnQueryFailed
  /// unless `abort` is set. [cache worker thread]
  int Fetch(const std::atomic<bool>& abort);

  const ServerQuery& Query() const { return m_query; }
  IServerQueryCallback* Callback() const { return m_callback; }
  const std::string& Url() const { return m_url; }
  const std::string& CacheFilePath() const { return m_cacheFilePath; }
  const std::string& StampFilePath() const { return m_stampFilePath; }

  /// The built-in URL template of a server code below `baseUrl`; empty for an unknown code.
  static std::string DefaultTemplate(const std::string& code, const std::string& baseUrl);

 private:
  /// Stores the answer: the cache file, then the stamp file of a stamped request.
  bool WriteCacheFiles() const;

  ServerQuery m_query;
  IServerQueryCallback* m_callback = nullptr;
  std::string m_url;
  std::string m_cacheFilePath;
  std::string m_stampFilePath;
  std::u16string m_stamp;
  bool m_stamped = false;
  std::u16string m_downloaded;
};

} // namespace pathwarden
