#pragma once
// One element of an in-memory storage tree (a storage or a stream), the name rules of
// compound files, and the state that all open handles of one tree share.

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Stream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace storage::internal {

/// Element names hold at most this many characters.
inline constexpr std::size_t kMaxNameLength = 31;

struct Element {
  DWORD type = STGTY_STREAM; ///< STGTY_STORAGE or STGTY_STREAM
  std::wstring name;
  CLSID clsid{};     ///< storages: the class written with the storage
  DWORD stateBits = 0;
  LONGLONG ctime = 0;
  LONGLONG mtime = 0;
  LONGLONG atime = 0;
  std::vector<std::uint8_t> bytes;                 ///< streams: the content
  std::vector<std::shared_ptr<Element>> children; ///< storages: in creation order
  int openCount = 0;    ///< open handles on this element
  bool removed = false; ///< destroyed or replaced: its open handles are reverted

  /// The child of that name (compared without regard to case), or nullptr.
  std::shared_ptr<Element> Find(std::wstring_view childName) const;
  /// Unlinks the child and marks it, and everything below it, removed.
  void Remove(const std::shared_ptr<Element>& child);
  /// The children in the order of the compound file's directory: shorter names first, then
  /// by upper-case name.
  std::vector<std::shared_ptr<Element>> SortedChildren() const;
};

/// S_OK for a valid element name; STG_E_INVALIDPOINTER for null; STG_E_INVALIDNAME for an
/// empty name, one over 31 characters or one holding '/', '\\', ':' or '!'.
HRESULT CheckName(LPCOLESTR name);
/// True when the names are equal without regard to case.
bool NamesEqual(std::wstring_view a, std::wstring_view b);

/// Saves the whole tree somewhere (a file, a stream) when the root commits.
class Backing {
 public:
  virtual ~Backing() = default;
  /// Writes `root` as a compound file; S_OK or the failure (the old content stays intact).
  virtual HRESULT Save(const Element& root) = 0;
  /// Reads the last saved tree into `root` (filled only on success); `error` says why not.
  virtual HRESULT Load(Element& root, std::string& error) = 0;
  /// The name Stat reports for the root (a path), empty when it has none.
  virtual std::wstring Name() const { return {}; }
};

/// What all handles of one tree share.
struct TreeState {
  std::unique_ptr<Backing> backing; ///< null for a tree without one
  bool transacted = false;          ///< changes reach the backing only on Commit
  bool dirty = false;               ///< changed since the last save
  bool rootReleased = false;        ///< the root is gone: handles below it are reverted
};

/// Puts a task-memory copy of `name` in stat->pwcsName unless `statFlag` is STATFLAG_NONAME.
HRESULT SetStatName(std::wstring_view name, DWORD statFlag, STATSTG* stat);

/// Fills `stat` for an element (the name as task memory unless STATFLAG_NONAME).
HRESULT FillStat(const Element& element, std::wstring_view name, DWORD mode, DWORD statFlag,
                 STATSTG* stat);

} // namespace storage::internal
