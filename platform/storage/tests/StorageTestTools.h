#pragma once
// Helpers for the storage tests: building and comparing trees, scratch folders, running the
// independent checkers.

#include "platform/com/ComPtr.h"
#include "platform/com/Storage.h"
#include "platform/sys/tests/TestFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace storagetest {

inline constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
inline constexpr DWORD kOpenRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
inline constexpr DWORD kOpenWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

/// A fresh, empty folder under the system's temporary folder, removed by the destructor.
class ScratchFolder {
 public:
  std::filesystem::path Path() const { return m_folder.Path(); }
  /// The wide path of `name` inside the folder.
  std::wstring File(const std::string& name) const;

 private:
  sys::test::TestFolder m_folder;
};

/// `size` bytes of a pattern that depends on `seed`.
std::vector<std::uint8_t> Pattern(std::size_t size, unsigned seed);

/// Creates a stream `name` in `parent` holding `bytes`.
void AddStream(IStorage* parent, const wchar_t* name, const std::vector<std::uint8_t>& bytes);

/// One line per element, depth-first in enumeration order: "Name/Inner/Stream 1048576 <crc>"
/// for streams, "Name/ {CLSID}" for storages.
std::vector<std::string> Describe(IStorage* storage);

/// Runs a command, returns its standard output; `status` gets the exit status.
std::string RunCommand(const std::string& command, int& status);

/// The file's bytes.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

} // namespace storagetest
