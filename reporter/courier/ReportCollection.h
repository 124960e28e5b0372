#pragma once
// The collection of an error report on a thread of its own: the dumps named on the command
// line, then four description files that the system information component writes into the
// report folder (the crash handler's private temporary folder). Progress goes to the page as
// events only; the finish event (the first page) comes last. Stopping ends the walk between
// steps and joins the thread.

#include "platform/com/ComPtr.h"
#include "reporter/courier/PageEvent.h"
#include "reporter/courier/ReportEntry.h"
#include "reporter/probe/ISysInfo.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace courier {

/// What the collection works from.
struct CollectionInput {
  std::vector<std::string> crashDumps;
  std::vector<std::string> dataDumps;
  std::string reportFolder;   ///< where the description files go
  std::string programFolder;  ///< listed in "Program File List"
  std::string dataFolder;     ///< listed in "Data File List"; empty: that step writes nothing
  /// Makes the system information object; null when it cannot be had. [collection thread]
  std::function<com::ComPtr<ISysInfo>()> createSysInfo;
};

/// The description files, in collection order.
inline constexpr char kSystemInformationFile[] = "Zolm_system_information.txt";
inline constexpr char kRegistryFile[] = "Zolm_registry.txt";
inline constexpr char kProgramFilesFile[] = "Zolm_program_files.txt";
inline constexpr char kDataFilesFile[] = "Zolm_data_files.txt";

/// The system information object by its ProgID, or null. [any thread]
com::ComPtr<ISysInfo> CreateSysInfoByProgId();

class ReportCollection {
 public:
  ReportCollection() = default;
  /// Stops and joins a collection still running.
  ~ReportCollection();
  ReportCollection(const ReportCollection&) = delete;
  ReportCollection& operator=(const ReportCollection&) = delete;

  /// Starts the thread; `sink` must stay until Stop or the destructor. False when a
  /// collection was started already. [UI thread]
  bool Start(CollectionInput input, PageEventSink& sink, PageEvent finish);
  /// Asks the thread to end after its current step and waits for it. [UI thread]
  void Stop();
  /// The entries once the finish event has been executed. [UI thread]
  const std::vector<ReportEntry>& Entries() const { return m_entries; }

 private:
  void Run(CollectionInput input, PageEventSink& sink, PageEvent finish);

  std::vector<ReportEntry> m_entries;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

} // namespace courier
