#pragma once
// MemoryStream: an IStream over bytes in memory, either on its own (plug-in states are saved
// in one, and compound files built in memory are read from one) or as a stream element of an
// in-memory storage tree. [one thread at a time]

#include "platform/com/ComObject.h"
#include "platform/com/Stream.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace storage {

namespace internal {
struct Element;
struct TreeState;
} // namespace internal

class MemoryStream final : public com::ComObject<IStream> {
 public:
  /// A stream over `element`'s bytes, open with `mode` (STGM_* access bits). `tree` (may be
  /// null) is the storage tree it belongs to: changes mark it dirty, and once the tree's root
  /// is released or the element is destroyed, every call answers STG_E_REVERTED.
  MemoryStream(std::shared_ptr<internal::Element> element, std::shared_ptr<internal::TreeState> tree,
               DWORD mode);
  ~MemoryStream() override;

  HRESULT Read(void* buffer, ULONG cb, ULONG* read) override;
  HRESULT Write(const void* buffer, ULONG cb, ULONG* written) override;
  HRESULT Seek(LONGLONG move, DWORD origin, ULONGLONG* newPosition) override;
  HRESULT SetSize(ULONGLONG newSize) override;
  HRESULT CopyTo(IStream* target, ULONGLONG cb, ULONGLONG* read, ULONGLONG* written) override;
  /// Memory streams are direct: Commit and Revert do nothing (S_OK).
  HRESULT Commit(DWORD commitFlags) override;
  HRESULT Revert() override;
  /// Region locks are not supported: STG_E_INVALIDFUNCTION.
  HRESULT LockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override;
  HRESULT UnlockRegion(ULONGLONG offset, ULONGLONG cb, DWORD lockType) override;
  HRESULT Stat(STATSTG* statstg, DWORD statFlag) override;
  HRESULT Clone(IStream** stream) override;

  /// The bytes of the stream (all of them, whatever the seek pointer). [same thread]
  std::span<const std::uint8_t> Bytes() const;

 private:
  HRESULT CheckLive() const;

  std::shared_ptr<internal::Element> m_element;
  std::shared_ptr<internal::TreeState> m_tree;
  DWORD m_mode;
  ULONGLONG m_position = 0;
};

/// A new, empty read-write memory stream of its own (the CreateStreamOnHGlobal of the
/// framework). Returns S_OK, E_POINTER or E_OUTOFMEMORY.
HRESULT CreateMemoryStream(IStream** stream);

/// A new read-write memory stream holding a copy of `bytes`, its seek pointer at 0.
HRESULT CreateMemoryStream(std::span<const std::uint8_t> bytes, IStream** stream);

/// A new read-write memory stream that takes over `bytes` without copying them (a large member
/// read whole is then held once), its seek pointer at 0. `bytes` is left empty on success.
HRESULT CreateMemoryStream(std::vector<std::uint8_t>&& bytes, IStream** stream);

/// Reads the whole content of any stream (from offset 0; the seek pointer is restored).
HRESULT ReadWholeStream(IStream* stream, std::vector<std::uint8_t>& bytes);

} // namespace storage
