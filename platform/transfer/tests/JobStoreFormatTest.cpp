// The text form of the job store: what it writes reads back equal, and broken text is refused.

#include "platform/transfer/JobStoreFormat.h"

#include <gtest/gtest.h>

namespace transfer {
namespace {

// The texts hold what the format has to escape or keep apart: spaces, a percent sign, quotes, a
// line break and UTF-8 bytes. One file has an unknown size and a validator, the other is finished
// and has none.
JobRecord SampleJob() {
  JobRecord job;
  job.id = *com::ParseGuid("{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
  job.displayName = "Corvane Zolm";
  job.description = "Caf\xC3\xA9 100% ~ \"quoted\"\nnext line";
  job.state = BG_JOB_STATE_TRANSIENT_ERROR;
  job.errorCode = BG_E_STALLED;
  job.errorContext = BG_ERROR_CONTEXT_GENERAL_TRANSPORT;
  job.retryAtMs = 1700000000123;
  job.files.push_back({"http://127.0.0.1:8000/a b", "/home/u/x y.tmp", BG_SIZE_UNKNOWN, 42,
                       "etag:\"abc\"", false});
  job.files.push_back({"https://h/b", "/tmp/b", 10, 10, "", true});
  return job;
}

TEST(JobStoreFormat, WrittenStoreReadsBackEqual) {
  // The second record is left at its defaults, so unset fields have to survive the round trip too.
  const std::vector<JobRecord> jobs = {SampleJob(), JobRecord{}};
  const ParsedJobStore parsed = ParseJobStore(FormatJobStore(jobs));
  ASSERT_TRUE(parsed) << parsed.error;
  EXPECT_EQ(parsed.jobs, jobs);
  // A store without jobs is still valid text, unlike the empty string refused below.
  EXPECT_TRUE(ParseJobStore(FormatJobStore({})));
}

TEST(JobStoreFormat, BrokenTextIsRefused) {
  const std::string good = FormatJobStore({SampleJob()});
  // Changes the first match only. If the format changes and the searched text no longer occurs,
  // find() gives npos and std::string::replace throws, so a case cannot pass on unaltered text.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"wrong header", replace("ZolmTransferJobs 1", "ZolmTransferJobs 2")},
      {"job id is no GUID", replace("{0F1E2D3C", "{0F1E2D3X")},
      {"state out of range", replace("state 5", "state 9")},
      {"notify flags out of range", replace("notify 3", "notify 16")},
      {"missing end", good.substr(0, good.rfind("end"))},
      {"cut in a file line", good.substr(0, good.find("/tmp/b"))},
      {"bad escape", replace("%20", "%2")},
      {"raw control byte", replace("Corvane%20Zolm", "Corvane\tZolm")},
      {"negative count", replace(" 42 ", " -42 ")},
      {"field out of order", replace("name ", "nom ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ParsedJobStore parsed = ParseJobStore(c.text);
    EXPECT_FALSE(parsed);
    // A refused store must not hand out the jobs read before the broken place.
    EXPECT_TRUE(parsed.jobs.empty());
  }
}

} // namespace
} // namespace transfer
