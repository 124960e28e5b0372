#pragma once
// The next pair of files of a walk, read and parsed on a thread of its own while the walk
// works through the pair it is on.

#include "content/schema/XmlDocument.h"
#include "content/store/IPackageStore.h"
#include "platform/com/ComPtr.h"
#include "platform/registry/FileIo.h"

#include <future>
#include <optional>
#include <string>
#include <vector>

namespace catalog::internal {

/// Both documents of one pair of files as they were read, each with the identity its file had
/// just before the read (so that a change during the read shows as a change later).
struct ReadPair {
  int number = -1;
  schema::XmlDocumentPtr packageDocument;
  schema::XmlDocumentPtr summaryDocument;
  registry::FileIdentity packageFile;
  registry::FileIdentity summaryFile;
};

/// Up to kPairsAhead pairs read ahead at a time, each on a thread of its own. Called by one
/// thread at a time (the store's, under its lock); a read touches only what it was handed: the
/// package store (whose reads may come from any thread), the paths and the documents to let go.
class PairReadAhead {
public:
  /// Several reads under way hide the start and scheduling of each thread on a busy machine
  /// behind the others.
  static constexpr std::size_t kPairsAhead = 4;

  PairReadAhead() = default;
  /// Waits for the reads under way.
  ~PairReadAhead();
  PairReadAhead(const PairReadAhead&) = delete;
  PairReadAhead& operator=(const PairReadAhead&) = delete;

  /// Starts reading pair `number`: its package file `packagePath` and summary file
  /// `summaryPath`, through `files`. The documents of `released` are let go on the read's
  /// thread first, so that freeing them costs the caller nothing. With kPairsAhead reads held
  /// already, the one started first is waited for and dropped. When no thread can be started
  /// nothing is read and `released` goes here.
  void Start(com::ComPtr<IPackageStore> files, int number, std::string packagePath, std::string summaryPath,
             std::vector<schema::XmlDocumentPtr> released);

  /// Whether pair `number` is being read or was read and not taken.
  bool Holds(int number) const;

  /// The pair read ahead, when it is `number` and both its files were read and parsed whole;
  /// waits for the read to end. None for a number not held (the other reads stay) and for a
  /// file that was missing, unreadable or no well-formed document (the caller reads it itself
  /// and decides).
  std::optional<ReadPair> Take(int number);

  /// Waits for the reads under way and drops what they read.
  void Drop();

private:
  struct Read {
    int number = -1;
    std::future<std::optional<ReadPair>> pair;
  };
  std::vector<Read> m_reads; ///< in the order started
};

} // namespace catalog::internal
