/*
 * Start hands the two paths of a pair to a thread of its own, which parses both files and leaves
 * the result in a future. Take moves that future out of the list and blocks until the result is
 * there. A pair that could not be read whole ends as an empty optional, never as an exception in
 * Take. The list itself is touched by the calling thread alone; a read's thread works on what its
 * lambda captured.
 */
#include "content/catalog/internal/PairReadAhead.h"

#include "content/catalog/internal/CatalogXml.h"
#include "platform/com/WideText.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace catalog::internal {
namespace {

/// Reads and parses the file at `path`; false when it is missing or the store cannot read it.
/// Throws what LoadDocument throws.
bool ReadDocument(IPackageStore& files, const std::string& path, registry::FileIdentity& identity,
                  schema::XmlDocumentPtr& document) {
  identity = registry::IdentityOf(path);
  com::ComPtr<IStream> stream;
  if (!identity.exists || FAILED(files.ReadDataFile(com::FromUtf8(path).c_str(), stream.Put())) || !stream) {
    return false;
  }
  document = LoadDocument(stream.Get(), path);
  return true;
}

std::optional<ReadPair> ReadBoth(const com::ComPtr<IPackageStore>& files, int number, const std::string& packagePath,
                                 const std::string& summaryPath) {
  try {
    ReadPair pair;
    pair.number = number;
    // Half a pair is of no use, so the summary file is not even opened when the package file
    // failed.
    if (ReadDocument(*files, packagePath, pair.packageFile, pair.packageDocument) &&
        ReadDocument(*files, summaryPath, pair.summaryFile, pair.summaryDocument)) {
      return pair;
    }
  } catch (...) {
    // A file that does not parse, or no memory: the walk reads the pair itself when it comes.
  }
  return std::nullopt;
}

} // namespace

PairReadAhead::~PairReadAhead() { Drop(); }

void PairReadAhead::Start(com::ComPtr<IPackageStore> files, int number, std::string packagePath,
                          std::string summaryPath, std::vector<schema::XmlDocumentPtr> released) {
  // When the pair is held already, `released` is freed with the parameters, not on a read's
  // thread.
  if (!files || Holds(number)) {
    return;
  }
  if (m_reads.size() >= kPairsAhead) {
    m_reads.front().pair.wait();
    m_reads.erase(m_reads.begin());
  }
  try {
    // Room is made before the thread starts, so push_back cannot run out of memory once the read
    // is under way.
    m_reads.reserve(kPairsAhead);
    Read read{number, std::async(std::launch::async,
                                 [files = std::move(files), number, packagePath = std::move(packagePath),
                                  summaryPath = std::move(summaryPath), released = std::move(released)]() mutable {
                                   released.clear();
                                   return ReadBoth(files, number, packagePath, summaryPath);
                                 })};
    m_reads.push_back(std::move(read));
  } catch (const std::exception&) {
    // No thread or no memory: nothing is read ahead.
  }
}

bool PairReadAhead::Holds(int number) const {
  return std::any_of(m_reads.begin(), m_reads.end(), [number](const Read& read) { return read.number == number; });
}

std::optional<ReadPair> PairReadAhead::Take(int number) {
  const auto found =
      std::find_if(m_reads.begin(), m_reads.end(), [number](const Read& read) { return read.number == number; });
  if (found == m_reads.end()) {
    return std::nullopt;
  }
  // The future leaves the list before the wait: erase ends the life of `found`, and the number is
  // no longer held afterwards, whatever the read brought.
  std::future<std::optional<ReadPair>> pair = std::move(found->pair);
  m_reads.erase(found);
  return pair.get();
}

void PairReadAhead::Drop() {
  for (Read& read : m_reads) {
    read.pair.wait();
  }
  m_reads.clear();
}

} // namespace catalog::internal
