// Arbitrary bytes as the manager stream of a saved file. What was read must write back to
// bytes that read the same: the reader keeps nothing it could not also have written.
#include "content/pages/saved/ManagerStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const pages::SavedLayout layout = pages::ParseManagerStream({data, size});
  pages::ManagerStreamContent content{layout.url, {}};
  if (layout.mainWindow) content.windows.push_back(*layout.mainWindow);
  const pages::SavedLayout again = pages::ParseManagerStream(pages::ManagerStreamBytes(content));
  if (again.url != layout.url || again.mainWindow.has_value() != layout.mainWindow.has_value()) std::abort();
  if (layout.mainWindow) {
    // The title's place in the record is not stored.
    auto expected = *layout.mainWindow;
    expected.record[pages::kWindowRecordTitleField] = 0;
    if (!(*again.mainWindow == expected)) std::abort();
  }
  return 0;
}
