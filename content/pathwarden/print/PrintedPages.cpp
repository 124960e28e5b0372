#include "content/pathwarden/print/PrintedPages.h"

#include "content/navigation/XPathSteps.h"
#include "content/schema/XPathSelect.h"
#include "content/schema/XmlDocument.h"
#include "platform/com/ComPtr.h"
#include "platform/storage/MemoryStream.h"

namespace pathwarden {

namespace {

constexpr char kPrintFormat[] = "PC";

/// The texts that `path` selects in the package's layout; none when it cannot be read.
std::optional<std::vector<std::string>> SelectInLayout(navigation::PackageLayoutAccess& access, const std::string& guid,
                                                       const std::string& path) {
  com::ComPtr<IStream> stream;
  if (access.GetPackageLayoutStream(guid, kPrintFormat, stream.Put()) != S_OK || !stream) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  if (FAILED(storage::ReadWholeStream(stream.Get(), bytes))) return std::nullopt;
  try {
    const schema::XmlDocumentPtr layout =
        schema::XmlDocument::Parse(std::string(bytes.begin(), bytes.end()), "PackageLayout.xml");
    std::vector<std::string> texts;
    for (xmlNodePtr node : schema::SelectNodes(xmlDocGetRootElement(layout->Get()), path)) {
      texts.push_back(navigation::NodeText(node));
    }
    return texts;
  } catch (...) {
    return std::nullopt;
  }
}

} // namespace

std::optional<std::vector<std::string>> PackagePageFiles(navigation::PackageLayoutAccess& access, const std::string& guid) {
  return SelectInLayout(access, guid, "//Nerb:PageNode/@FileName");
}

std::optional<std::vector<std::string>> PrintedPageImages(navigation::PackageLayoutAccess& access, const std::string& guid,
                                                          const std::string& page) {
  return SelectInLayout(access, guid,
                        "/Nerb:PackageLayout/Nerb:IncludedPageList/Nerb:IncludedPage[@PageFileName=" +
                            navigation::QuoteXPathLiteral(page) + "]/Nerb:PrintedPageImage/@FileName");
}

} // namespace pathwarden
