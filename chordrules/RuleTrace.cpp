/*
 * Keeps a per-thread pointer to the live object's list; the trace functions edit the list through
 * it and do nothing while it is null.
 */
#include "chordrules/RuleTrace.h"

#include <algorithm>

namespace chordrules {

namespace {

thread_local std::vector<std::string>* t_sink = nullptr;

}  // namespace

RuleTrace::RuleTrace()
{
  t_sink = &m_fired;
}

RuleTrace::~RuleTrace()
{
  t_sink = nullptr;
}

bool RuleTrace::Contains(const std::string& name) const
{
  return std::find(m_fired.begin(), m_fired.end(), name) != m_fired.end();
}

namespace trace {

std::size_t Mark()
{
  return t_sink ? t_sink->size() : 0;
}

void Fired(std::size_t mark, const char* family, const char* clause)
{
  // A mark beyond the end, as after a Clear, is ignored because inserting there would be
  // undefined.
  if (t_sink && mark <= t_sink->size()) {
    t_sink->insert(t_sink->begin() + static_cast<std::ptrdiff_t>(mark),
                   std::string(family) + "." + clause);
  }
}

void Rollback(std::size_t mark)
{
  if (t_sink && mark < t_sink->size()) {
    t_sink->resize(mark);
  }
}

}  // namespace trace

}  // namespace chordrules
