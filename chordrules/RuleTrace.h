#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace chordrules {

/// Debug trace of the rule program: while a RuleTrace is alive on a thread, every rule clause
/// that succeeds on that thread is recorded as "Family.Clause", outermost first, and clauses
/// of alternatives that failed later are taken out again. Off by default: without a live
/// RuleTrace nothing is recorded. Not nestable; the trace ends with the object. [one thread]
class RuleTrace {
public:
  /// Starts recording on the calling thread.
  RuleTrace();
  /// Stops recording.
  ~RuleTrace();
  RuleTrace(const RuleTrace&) = delete;
  RuleTrace& operator=(const RuleTrace&) = delete;

  /// The clauses recorded so far, in order.
  const std::vector<std::string>& Fired() const { return m_fired; }
  /// True when a recorded clause equals name.
  bool Contains(const std::string& name) const;
  /// Forgets what was recorded.
  void Clear() { m_fired.clear(); }

private:
  std::vector<std::string> m_fired;
};

namespace trace {

/// Position in the current trace (0 when tracing is off). [rule program thread]
std::size_t Mark();
/// Inserts name at mark (the clause's place before its inner clauses). [rule program thread]
void Fired(std::size_t mark, const char* family, const char* clause);
/// Drops everything recorded after mark. [rule program thread]
void Rollback(std::size_t mark);

}  // namespace trace

}  // namespace chordrules
