#pragma once
// Golden-file comparison for byte-exact formats: the bytes must equal tests/data/<name>
// byte for byte (the first differing offset is reported). With UPDATE_GOLDEN=1 in the
// environment the file is rewritten instead, for review in the diff; CI never sets it.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace archivetest {

/// The contents of `path`; a failed test assertion when it cannot be read.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

/// Compares `actual` with the golden file `name` under `dataDir`, or rewrites it.
::testing::AssertionResult MatchesGolden(const std::string& dataDir, const std::string& name,
                                         const std::vector<std::uint8_t>& actual);

} // namespace archivetest
