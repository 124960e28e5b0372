#pragma once
// The status-bar progress of a long file operation (copying wave data into or out of a
// project), shown by the application's frame; the project code only feeds it.

#include <cstdint>

namespace project {

inline constexpr std::uint32_t kLoadingWaveData = 3045;  ///< "Loading wave data..."
inline constexpr std::uint32_t kSavingWaveData = 3046;   ///< "Saving wave data..."

class IStatusProgress {
 public:
  virtual ~IStatusProgress() = default;
  /// Shows the text `textId` and a bar over `low`..`high`.
  virtual void Begin(std::uint32_t textId, std::uint64_t low, std::uint64_t high) = 0;
  virtual void SetPosition(std::uint64_t position) = 0;
  /// Clears the status bar.
  virtual void End() = 0;
};

/// One operation's progress: begun when made and ended when destroyed; does nothing without a
/// progress.
class ProgressScope {
 public:
  ProgressScope(IStatusProgress* progress, std::uint32_t textId, std::uint64_t low,
                std::uint64_t high)
      : m_progress(progress) {
    if (m_progress) m_progress->Begin(textId, low, high);
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;
  ~ProgressScope() {
    if (m_progress) m_progress->End();
  }
  void SetPosition(std::uint64_t position) {
    if (m_progress) m_progress->SetPosition(position);
  }

 private:
  IStatusProgress* m_progress;
};

} // namespace project
