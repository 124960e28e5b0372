#pragma once
// The product version that our binaries carry in their version note (VersionNote.h).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace files {

/// The four parts of the version note of the ELF file at `path`; none when the file is not a
/// readable ELF file or carries no well-formed note. Reads only the headers and the note
/// sections, every offset checked against the file's size. [any thread]
std::optional<std::array<std::uint32_t, 4>> ReadVersionNote(const std::string& path);

/// The product version of the file as "major.minor.patch.build" (each part in decimal, most
/// significant first, for example "2.0.1.14"); empty without a version note. [any thread]
std::string GetFileVersionText(const std::string& path);

/// GetFileVersionText of the program or module file that holds `address`. [any thread]
std::string GetModuleVersionText(const void* address);

} // namespace files
