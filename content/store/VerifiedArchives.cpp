/*
 * Keeps a small in-memory list of verification outcomes, shared by the whole process behind one
 * mutex. An entry counts only while the file at its path still has the identity it was stored
 * with. The caller takes that identity before verifying and passes it in afterwards. Failures are
 * remembered just like successes.
 */
#include "content/store/VerifiedArchives.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace store {

namespace {

struct Remembered {
  std::string path;
  registry::FileIdentity version;
  VerifyOutcome outcome;
};

/// The archives verified last, few: an install verifies each once before installing it.
constexpr std::size_t kRemembered = 16;

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::deque<Remembered>& Outcomes() {
  static std::deque<Remembered> outcomes;
  return outcomes;
}

} // namespace

std::optional<VerifyOutcome> FindVerifiedArchive(const std::string& path) {
  const registry::FileIdentity now = registry::IdentityOf(path);
  if (!now.exists) return std::nullopt;
  // Locked only after the file was examined, so slow storage does not hold up other threads.
  const std::lock_guard hold(Lock());
  for (const Remembered& entry : Outcomes()) {
    if (entry.path == path && entry.version == now) return entry.outcome;
  }
  return std::nullopt;
}

void RememberVerifiedArchive(const std::string& path, const registry::FileIdentity& before,
                             const VerifyOutcome& outcome) {
  // If the file changed during the verification, the outcome may fit neither version and is
  // dropped.
  if (!before.exists || !(registry::IdentityOf(path) == before)) return;
  const std::lock_guard hold(Lock());
  std::deque<Remembered>& outcomes = Outcomes();
  // Leaves at most one entry per path and moves a renewed one to the young end.
  outcomes.erase(std::remove_if(outcomes.begin(), outcomes.end(),
                                [&](const Remembered& entry) { return entry.path == path; }),
                 outcomes.end());
  // With 16 entries held, the front one, stored longest ago, makes room for the new one.
  if (outcomes.size() == kRemembered) outcomes.pop_front();
  outcomes.push_back({path, before, outcome});
}

} // namespace store
