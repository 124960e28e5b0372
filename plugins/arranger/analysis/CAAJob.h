#pragma once
// The arrangement job: a worker thread that runs the engine's fourteen analysis steps in order
// and reports each step's number and result to the panel, and the job window that reads the
// melody on the user-interface thread, checks its length and only then lets the job run.

#include "platform/sys/Event.h"

#include <atomic>
#include <cstdint>
#include <thread>

namespace arranger {

class CAaBase;
class CAaEngine;

/// The panel fields the job writes: the step just run, then its result, then a signal.
struct JobReport {
  std::atomic<int> step{-1};
  std::atomic<int> result{0};
  sys::Event event{sys::EventReset::Auto};
};

/// What the job needs of the arranger panel.
class IAAJobPanel {
 public:
  virtual ~IAAJobPanel() = default;
  /// Where the job reports its steps.
  virtual JobReport& Report() = 0;
  /// Prepares the style blocks over the melody's measures; false refuses. [UI thread]
  virtual bool PrepareStyleBlocks(std::uint32_t startMeasure, std::uint32_t endMeasure) = 0;
};

/// The number of the last step.
inline constexpr int kLastJobStep = 13;
/// Melodies of this many measures and more are not analysed.
inline constexpr std::uint32_t kMaxMelodyMeasures = 1000;

class CAAJob {
 public:
  CAAJob() = default;
  /// Stops the job and waits for its thread. [UI thread]
  ~CAAJob();
  CAAJob(const CAAJob&) = delete;
  CAAJob& operator=(const CAAJob&) = delete;

  /// Stores the parameters; ready when the first three are present.
  void SetJobParams(void* jobWindow, IAAJobPanel* panel, CAaEngine* engine, CAaBase* chordLookup);
  /// Starts the thread (once). [UI thread]
  void Resume();
  /// Asks the thread to end after the step it runs.
  void StopJob() { m_stop = true; }
  /// Stops and waits for the thread; a job never resumed ends unrun.
  void StopAndJoin();
  bool Started() const { return m_thread.joinable(); }
  /// The key-signature answer of step 3.
  std::int16_t KeySignatureAnswer() const { return m_keySignatureAnswer; }
  /// The thread's exit code (1: parameters missing).
  int ExitCode() const { return m_exitCode; }

  /// Runs the steps on the calling thread.
  int Run();

 private:
  std::thread m_thread;
  std::atomic<bool> m_ready{false};
  std::atomic<bool> m_stop{false};
  void* m_jobWindow = nullptr;
  IAAJobPanel* m_panel = nullptr;
  CAaEngine* m_engine = nullptr;
  CAaBase* m_chordLookup = nullptr;
  std::atomic<std::int16_t> m_keySignatureAnswer{0};
  std::atomic<int> m_exitCode{0};
};

/// Reads the melody, checks its range and starts the job; finishes after the panel's wait.
class CAAJobWnd {
 public:
  /// Creates the job (not yet running) with its parameters. [UI thread]
  void Start(IAAJobPanel* panel, CAaEngine* engine, CAaBase* chordLookup);
  /// The start-up: reads the melody and resumes the job when the melody range is below 1000
  /// measures and the panel prepared the style blocks. False when creation fails. [UI thread]
  bool Create();
  /// After the panel's wait: asks the engine for its span list. [UI thread]
  void Finish();
  /// The panel's wait: until a failure, the last step, or `timeoutMs` without a signal (then
  /// the result 1 is stored and the job stopped and joined). Returns the final result.
  /// [UI thread]
  int Wait(std::uint32_t timeoutMs);
  bool NotStarted() const { return m_notStarted; }
  std::int16_t KeySignatureAnswer() const { return m_keySignatureAnswer; }
  CAAJob& Job() { return m_job; }

 private:
  CAAJob m_job;
  bool m_notStarted = true;
  std::int16_t m_keySignatureAnswer = 0;
  CAaEngine* m_engine = nullptr;
  CAaBase* m_chordLookup = nullptr;
  IAAJobPanel* m_panel = nullptr;
};

} // namespace arranger
