/*
 * Drains streams and lists the temporary folder, so that tests can compare whole contents and spot
 * leftovers. Names come back in directory order, which is unspecified.
 */
#include "content/store/tests/StoreFixture.h"

#include "platform/com/WideText.h"
#include "platform/sys/TempPath.h"

#include <filesystem>

namespace store::testing {

StoreFixture::StoreFixture() = default;

std::string StoreFixture::TempFolder() const { return sys::UserTempFolder().path; }

std::vector<std::string> StoreFixture::TempEntries() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(TempFolder())) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

std::string ReadToEnd(IStream* stream) {
  std::string bytes;
  char buffer[1000];
  for (;;) {
    ULONG got = 0;
    const HRESULT hr = stream->Read(buffer, sizeof buffer, &got);
    EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << std::hex << hr;
    // Bytes are added before the result is judged, because a final read may return S_FALSE
    // together with data.
    bytes.append(buffer, got);
    if (hr != S_OK || got == 0) break;
  }
  return bytes;
}

std::wstring Wide(const std::string& text) { return com::FromUtf8(text); }

} // namespace store::testing
