#pragma once
// The text form of the job store: a header line, then per job one "job" line, its fields and
// its files, each on a line, closed by "end". Strings are percent-encoded so that a value
// never holds a space, a line break or a control byte; "~" stands for the empty string.
//
//   ZolmTransferJobs 1
//   job {8-4-4-4-12}
//   name Corvane%20Zolm
//   description ~
//   state 3
//   notify 3
//   error 0 0
//   times 0 0
//   file <url> <local name> <bytes total> <bytes transferred> <validator> <done 0|1>
//   end

#include "platform/transfer/JobRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace transfer {

/// The store's jobs, or why the text is not a store.
struct ParsedJobStore {
  std::vector<JobRecord> jobs;
  std::string error;  ///< "line 4: expected 'state'", empty on success

  explicit operator bool() const { return error.empty(); }
};

/// Most bytes a store may hold; a bigger file is refused as broken.
inline constexpr std::size_t kMaxJobStoreBytes = 16u << 20;

/// Reads the whole store. Every count is bounded by the text; a text that breaks the format
/// anywhere gives an error and no jobs. [any thread]
ParsedJobStore ParseJobStore(std::string_view text);

/// The text of `jobs`, which ParseJobStore reads back equal. [any thread]
std::string FormatJobStore(const std::vector<JobRecord>& jobs);

} // namespace transfer
