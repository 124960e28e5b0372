#pragma once
// The settings of the transfer service: read from the user's settings under
// "Software\Corvane\Zolm\Transfer" (DWORD "RetryDelaySeconds", DWORD "StallSeconds",
// string "CAFile"), each with its default when absent.

#include <chrono>
#include <string>

namespace transfer {

struct ServiceSettings {
  /// Wait after a transient error before the job is tried again.
  std::chrono::milliseconds retryDelay{std::chrono::seconds(60)};
  /// A transfer that receives nothing for this long is a transient error (stalled); also the
  /// time allowed to connect.
  std::chrono::milliseconds stallTime{std::chrono::seconds(60)};
  /// A file of trusted certificates for https in place of the system's store (tests); empty
  /// for the system's store.
  std::string caFile;
  /// The folder of the job store; empty for "<common application data folder>/transfers".
  std::string storeFolder;
  /// Jobs transferred at once by this process's workers.
  int workers = 2;
  /// How often the service looks at the store for changes made by other processes.
  std::chrono::milliseconds pollInterval{100};
};

/// The settings from the user's settings store. [any thread]
ServiceSettings LoadServiceSettings();

} // namespace transfer
