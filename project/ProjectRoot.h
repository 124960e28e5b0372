#pragma once
// "Root" of a project file: 12 bytes, reserved word, song storage count, audio file count.

#include "platform/com/Storage.h"

#include <cstdint>

namespace project {

struct ProjectRoot {
  std::uint32_t reserved = 0;
  std::uint32_t songCount = 1;
  std::uint32_t audioCount = 0;
};

/// Reads "Root"; false when it is missing or shorter than 12 bytes.
bool ReadProjectRoot(IStorage* root, ProjectRoot& out);

/// Writes "Root"; E_FAIL when the stream cannot be created or written.
HRESULT WriteProjectRoot(IStorage* root, const ProjectRoot& header);

} // namespace project
