// The manager object's printing methods over a recording page printer: what reaches the
// printer, which results are reported to the user, and the navigator page that has no package.
#include "content/pathwarden/tests/PathwardenObFixture.h"

#include "platform/sys/FakeMessageBoxService.h"

namespace pathwarden {
namespace {

using testing::Log;
using testing::Page;

class RecordingPrinter final : public PagePrinter {
 public:
  RecordingPrinter(Log& log, HRESULT& answer) : m_log(log), m_answer(answer) {}
  HRESULT PrintPage(const std::string& url, HWND) override { return Answer("page " + url); }
  HRESULT PrintPackage(const std::string& guid, HWND) override { return Answer("package " + guid); }
  HRESULT PrintSetup(HWND) override { return Answer("setup"); }
  HRESULT PrintPreview() override { return Answer("preview"); }

 private:
  HRESULT Answer(std::string line) {
    m_log.push_back("print " + line);
    return m_answer;
  }
  Log& m_log;
  HRESULT& m_answer;
};

class PathwardenPrintingTest : public testing::PathwardenObFixture {
 protected:
  PathwardenPrintingTest() {
    m_previous = sys::SetMessageBoxService(&m_boxes);
    PathwardenServices services = Services();
    services.makePrinter = [this](navigation::CPackageAccess&) { return std::make_unique<RecordingPrinter>(m_log, m_answer); };
    m_printing = com::MakeObject<CPathwardenOb>(std::move(services));
  }
  ~PathwardenPrintingTest() override {
    m_printing = nullptr;
    sys::SetMessageBoxService(m_previous);
  }
  void ShowPage(const std::string& url) {
    HWND window = nullptr;
    ASSERT_EQ(m_printing->CreateView(nullptr, &window), S_OK);
    m_callback->OnNavigateComplete(url);
    Take();
  }
  /// The boxes shown so far as "id text|caption".
  Log Boxes() {
    Log lines;
    for (const sys::MessageBoxRequest& box : m_boxes.Shown()) {
      lines.push_back(std::to_string(box.stringId) + " " + box.text + "|" + box.caption);
    }
    return lines;
  }

  sys::FakeMessageBoxService m_boxes;
  sys::MessageBoxService* m_previous = nullptr;
  HRESULT m_answer = S_OK;
  com::ComPtr<CPathwardenOb> m_printing;
};

const std::string kFailedBox = "12 Printing failed. |Error";

TEST_F(PathwardenPrintingTest, OnlyFailuresOtherThanACancelAreReported) {
  ShowPage(Page("p1.xml"));
  struct Case {
    HRESULT answer;
    bool reported;
  };
  const Case cases[] = {{S_OK, false}, {S_FALSE, false}, {E_FAIL, true}, {E_OUTOFMEMORY, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    m_answer = c.answer;
    const std::size_t before = m_boxes.Shown().size();
    EXPECT_EQ(m_printing->PrintPackage(nullptr), c.answer);
    EXPECT_EQ(Take(), Log{"print package " + std::string(testing::kGuid)});
    EXPECT_EQ(m_boxes.Shown().size() - before, c.reported ? 1u : 0u);
  }
  m_answer = S_OK;
  EXPECT_EQ(m_printing->PrintPage(), S_OK);
  EXPECT_EQ(m_printing->PrintSetup(), S_OK);
  EXPECT_EQ(Take(), (Log{"print page x-nerb://here", "print setup"}));
}

TEST_F(PathwardenPrintingTest, PreviewIsReportedAsAFailure) {
  m_answer = E_FAIL;
  EXPECT_EQ(m_printing->PrintPreviewPage(), E_FAIL);
  EXPECT_EQ(Boxes(), Log{kFailedBox});
}

TEST_F(PathwardenPrintingTest, ANavigatorPageHasNoPackageToPrint) {
  ShowPage("x-nerblib://navigator/home/Home.html");
  EXPECT_EQ(m_printing->PrintPackage(nullptr), E_FAIL);
  EXPECT_EQ(m_printing->PrintSetup(), E_FAIL);
  EXPECT_EQ(Take(), Log{}) << "the printer is not asked";
  EXPECT_EQ(Boxes(), Log{});
}

TEST_F(PathwardenPrintingTest, WithoutAViewThereIsNoPageToPrint) {
  EXPECT_EQ(m_printing->PrintPage(), S_FALSE);
  EXPECT_EQ(Take(), Log{});
  EXPECT_EQ(Boxes(), Log{});
}

} // namespace
} // namespace pathwarden
