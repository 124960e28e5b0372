#pragma once
// One request's URL: a template with "%s" placeholders, filled in order with the request's
// values and with the values that describe the installation (the package store's GUIDs, the
// browser version, the system language). Values are percent-encoded; the template's own text
// is kept as it is. Failures are raised as DownloadError.

#include "content/download/NerbDownload.h"
#include "platform/com/ComPtr.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace download {

/// What SetUrlPlaceholder puts into a placeholder. Its type is fixed, so that any int is a kind:
/// one not listed here fills nothing (and reads as NULL) instead of being an undefined value.
enum URL_VALUE_KIND : int {
  URL_VALUE_NULL = 0,               ///< the text "NULL"
  URL_VALUE_INSTALLATION_GUID = 1,  ///< the package store's installation GUID
  URL_VALUE_CUSTOMER_GUID = 2,      ///< the package store's customer GUID
  URL_VALUE_BROWSER_VERSION = 3,    ///< the installed page browser's version
  URL_VALUE_SYSTEM_LANGUAGE = 4,    ///< the system language identifier, "0x%04X"
};

/// The registry key and value that hold the page browser's version.
inline constexpr const char* kBrowserVersionKey = "Software\\Microsoft\\Internet Explorer";
inline constexpr const char* kBrowserVersionValue = "Version";

class CServerUrl {
 public:
  /// `sink` may be null; FetchServerUrl then cannot be used.
  explicit CServerUrl(INerbDownloadData* sink);
  virtual ~CServerUrl();
  CServerUrl(const CServerUrl&) = delete;
  CServerUrl& operator=(const CServerUrl&) = delete;

  /// Asks the data sink for the template of `serverCode` and sets it. E_FAIL when the sink
  /// fails, answers no template or an empty one.
  void FetchServerUrl(std::string_view serverCode);
  /// Drops template, values and URL; keeps the template and makes one unset value per
  /// non-overlapping "%s", counted from the start.
  void SetTemplate(std::string_view urlTemplate);
  /// The number of "%s" of the template.
  std::size_t PlaceholderCount() const { return m_values.size(); }
  /// Sets the value at `index` (below PlaceholderCount()).
  void SetPlaceholder(std::size_t index, std::string_view text);
  void SetPlaceholder(std::size_t index, std::wstring_view text);
  /// Sets the value at `index` to what `kind` stands for; an unknown kind leaves it unset.
  /// GUIDs: the failures of FetchGuids; browser version: E_FAIL when it cannot be read or
  /// has 64 bytes or more.
  void SetUrlPlaceholder(std::size_t index, URL_VALUE_KIND kind);
  /// Fills unset values with "NULL" and assembles the URL.
  void BuildUrl();
  /// The URL of the last BuildUrl, empty before.
  const std::string& Url() const { return m_url; }
  /// Reads both GUIDs from the package store: E_UNEXPECTED when the store cannot be made or
  /// answers an empty GUID, E_FAIL when GetGuids fails.
  void FetchGuids();

 private:
  std::string& GuidText(URL_VALUE_KIND kind);

  com::ComPtr<INerbDownloadData> m_sink;
  std::string m_installationGuid;
  std::string m_customerGuid;
  std::string m_template;
  std::vector<std::optional<std::string>> m_values;
  std::string m_url;
};

} // namespace download
