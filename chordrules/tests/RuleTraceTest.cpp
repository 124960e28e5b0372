// The clause runner: first success wins, a failed alternative leaves no output and no trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chordrules/RuleTrace.h"
#include "chordrules/internal/RuleTypes.h"

namespace chordrules {

namespace {

struct Probe {
  int innerResult;  // what the inner rule answers
};

bool Inner(const Probe& p, Term& out)
{
  out = "[[48,[[C,4]]]]";
  return p.innerResult == 1;
}

const Clause<Probe> kInner[] = {{"Inner", Inner}};

// Fires the inner rule, then fails: its trace line must be rolled back with it.
bool FiresThenFails(const Probe& p, Term& out)
{
  RunClauses("Nested", kInner, p, out);
  out = "garbage";
  return false;
}

bool FiresThenSucceeds(const Probe& p, Term& out)
{
  return RunClauses("Nested", kInner, p, out);
}

bool Always(const Probe&, Term& out)
{
  out = "[[96,[[G,4]]]]";
  return true;
}

const Clause<Probe> kOuter[] = {
    {"FiresThenFails", FiresThenFails},
    {"FiresThenSucceeds", FiresThenSucceeds},
    {"Always", Always},
};

}  // namespace

TEST(RuleTrace, FirstSuccessWinsAndFailuresLeaveNoTrace)
{
  struct Case {
    int inner;
    const char* out;
    std::vector<std::string> fired;
  };
  const Case cases[] = {
      {1, "[[48,[[C,4]]]]", {"Outer.FiresThenSucceeds", "Nested.Inner"}},
      {0, "[[96,[[G,4]]]]", {"Outer.Always"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inner);
    RuleTrace trace;
    Term out = "untouched";
    EXPECT_TRUE(RunClauses("Outer", kOuter, Probe{c.inner}, out));
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(trace.Fired(), c.fired);
  }
}

TEST(RuleTrace, NothingIsRecordedWithoutATrace)
{
  Term out = "untouched";
  EXPECT_TRUE(RunClauses("Outer", kOuter, Probe{1}, out));
  RuleTrace trace;
  EXPECT_TRUE(trace.Fired().empty());
  const Clause<Probe> failing[] = {{"FiresThenFails", FiresThenFails}};
  out = "untouched";
  EXPECT_FALSE(RunClauses("Outer", failing, Probe{1}, out));
  EXPECT_EQ(out, "untouched");
  EXPECT_TRUE(trace.Fired().empty());
}

}  // namespace chordrules
