// The catalogue update's status line as the library page shows it.
#include "content/pages/download/CatalogUpdateStatus.h"

#include <gtest/gtest.h>

namespace pages {
namespace {

TEST(CatalogUpdateStatus, TheLineFollowsDownloadsAndTheIndexPass) {
  const auto english = [](const std::string& text) { return text; };
  const struct {
    int index, count, progress;
    const char* text;
  } cases[] = {
      {-1, -1, -1, ""},
      {-1, -1, 0, "Preparing to update..."},
      {-1, -1, 456, "Processing library updates... 45%"},
      {2, 7, 456, "Downloading 2 of 7 Library updates..."},
      {-1, -1, 1000, ""},  // the end of the pass unsets the progress
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    CCatalogUpdateStatusReporter status;
    status.SetDownloadProgress(c.index, c.count);
    status.ReportProgress(c.progress);
    EXPECT_EQ(CatalogUpdateStatusText(status, english), c.text);
  }
  // A translated text is filled, never used as a format.
  CCatalogUpdateStatusReporter status;
  status.ReportProgress(500);
  EXPECT_EQ(CatalogUpdateStatusText(status, [](const std::string&) { return std::string("%s %n %d%% %d"); }),
            "%s %n 50% ");
}

} // namespace
} // namespace pages
