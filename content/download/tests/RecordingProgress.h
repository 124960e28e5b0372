#pragma once
// A download progress sink for the tests: records every report and answers with a set result.

#include "content/download/NerbDownload.h"
#include "platform/com/ComObject.h"

#include <string>
#include <vector>

namespace download::testing {

/// One call of INerbDownloadProgress::OnNotify.
struct ProgressReport {
  std::wstring description;
  LONG percent, secondsLeft, done, total;
};

/// Records each report and answers it with `answer`; `Also` are further interfaces that a
/// test's subclass implements.
template <class... Also>
class RecordingProgress : public com::ComObject<INerbDownloadProgress, Also...> {
 public:
  HRESULT answer = S_OK;
  std::vector<ProgressReport> reports;

  HRESULT OnNotify(const wchar_t* description, LONG percent, LONG secondsLeft, LONG done,
                   LONG total) override {
    reports.push_back({description ? description : L"<null>", percent, secondsLeft, done, total});
    return answer;
  }
};

} // namespace download::testing
