// The layout parser over an arbitrary package layout: first, next and previous pages, an
// included page layout and the colour-scheme list.
#include "content/navigation/CPackageLayoutParser.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"
#include "platform/sys/EventLog.h"
#include "platform/sys/FakeEventLog.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Holds a reference to the layout, not a copy, so the string must outlive this object.
class BytesAccess final : public navigation::PackageLayoutAccess {
 public:
  explicit BytesAccess(const std::string& layout) : m_layout(layout) {}
  // Both names are ignored: each request gets a new stream over the same input, read from its
  // start.
  HRESULT GetPackageLayoutStream(const std::string&, const std::string&, IStream** stream) override {
    return storage::CreateMemoryStream(
        {reinterpret_cast<const std::uint8_t*>(m_layout.data()), m_layout.size()}, stream);
  }
  // Members are served as empty streams, so the layout is the only source of input data.
  HRESULT GetPackageMemberStream(const std::string&, const std::string&, IStream** stream) override {
    return storage::CreateMemoryStream(stream);
  }

 private:
  const std::string& m_layout;
};

} // namespace

// Asks one parser for the first page, both neighbours of "a.htm", its page layout and the colour
// schemes, all answered from the same input. The results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string layout(reinterpret_cast<const char*>(data), size);
  sys::FakeEventLog log;
  // Declared after the log, so the sink is removed before the log it points to is destroyed.
  sys::ScopedEventLogSink sink(log);
  BytesAccess access(layout);
  navigation::CPackageLayoutParser parser;
  parser.SetPackageAccess(&access);
  std::string url;
  parser.GetFirstPageURL("{g}", url);
  parser.GetAdjacentPageURL("{g}", "a.htm", true, url);
  parser.GetAdjacentPageURL("{g}", "a.htm", false, url);
  com::ComPtr<IStream> stream;
  parser.GetPageLayoutStream("{g}", "a.htm", "PC", stream.Put());
  parser.GetColorSchemeListStream("{g}", "PC", stream.Put());
  return 0;
}
