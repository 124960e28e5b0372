#pragma once
// Builders of section bytes for the tests: each returns the stored form of one value, so a
// fixture reads as the sequence of values it holds.

#include <cstdint>
#include <string>

namespace library::testing {

/// A wide String: FF FE FF, the length (one byte below 255, else FF and a WORD), the units.
std::string Wide(std::u16string_view text);
/// A byte String of the legacy code page: the length byte and the bytes.
std::string Ansi(std::string_view bytes);
std::string U32(std::uint32_t value);
/// A framework count (a WORD below 0xFFFF).
std::string Count(std::uint16_t value);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
/// "at offset N" for the first byte where the two differ.
std::string DifferenceOf(const std::string& actual, const std::string& expected);

} // namespace library::testing
