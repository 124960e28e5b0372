/*
 * Turns the shared reporter's numbers into one status line. A file being fetched takes precedence
 * over the index pass, and the numbers go in only after the text has been localized.
 */
#include "content/pages/download/CatalogUpdateStatus.h"

#include <initializer_list>

namespace pages {

namespace {

/// `format` with each "%d" replaced by the next of `numbers` (nothing once they are used up)
/// and each "%%" by "%".
std::string FillNumbers(const std::string& format, std::initializer_list<int> numbers) {
  // One pass from left to right, so inserted digits are not scanned again: "%d of %d" with 2 and 5
  // gives "2 of 5". A lone "%" is copied as it is.
  std::string text;
  auto next = numbers.begin();
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == 'd' || format[i + 1] == '%')) {
      if (format[i + 1] == '%') text += '%';
      else if (next != numbers.end()) text += std::to_string(*next++);
      ++i;
      continue;
    }
    text += format[i];
  }
  return text;
}

} // namespace

CCatalogUpdateStatusReporter& CatalogStatusReporter() {
  static CCatalogUpdateStatusReporter reporter;
  return reporter;
}

std::string CatalogUpdateStatusText(const CCatalogUpdateStatusReporter& status,
                                    const std::function<std::string(const std::string&)>& localize) {
  // Each value is read once into a local, because another thread may change it between the tests
  // below.
  const int index = status.GetDownloadIndex();
  const int progress = status.GetProgress();
  if (index != -1)
    return FillNumbers(localize("Downloading %d of %d Library updates..."), {index, status.GetDownloadCount()});
  if (progress == -1) return {};
  if (progress == 0) return localize("Preparing to update...");
  // Per-mille becomes whole percent by truncation: 455 shows as 45.
  return FillNumbers(localize("Processing library updates... %d%%"), {progress / 10});
}

} // namespace pages
