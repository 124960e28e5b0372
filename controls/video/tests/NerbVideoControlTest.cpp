// The video control under a parent widget with a fetcher of the test's own: the context menu
// with and without its size items, full screen left by a key, a second source set while the
// first loads, a looping clip starting again at its end, clicks reaching the page's sink, and
// script members that exist only with a window.
#include "content/pathwardenview/tests/EventLoopWait.h"
#include "content/pagecontrols/NerbContentFetcher.h"
#include "controls/video/CNerbVideo.h"
#include "controls/video/tests/TestClips.h"
#include "platform/com/Bstr.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace video {
namespace {

using pathwardenview::testing::WaitUntil;

constexpr char kPageUrl[] = "x-nerb://package.TEST/page.html";

/// A BSTR for the length of a statement's scope.
class Text {
 public:
  explicit Text(const wchar_t* text) : m_text(SysAllocString(text)) {}
  ~Text() { SysFreeString(m_text); }
  // Not copyable, since two copies would free the same BSTR twice.
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  BSTR Get() const { return m_text; }

 private:
  BSTR m_text;
};

/// Resolves addresses against the test's page by the content protocol's rules; serves
/// addresses of its map a moment later on the UI thread and counts the reads.
class MapFetcher final : public pagehost::ContentFetcher {
 public:
  std::string Resolve(const std::string& address) const override {
    return pagehost::NerbContentFetcher::Resolve(kPageUrl, address);
  }
  struct Request final : pagehost::FetchRequest {
    // Shared with the timer's callback, which can outlive the request. Destroying the request
    // clears the flag, and a callback that fires later then does nothing: that is how a load is
    // cancelled here.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~Request() override { *alive = false; }
  };
  // Returns S_OK even for an address the map lacks; the failure comes later through `done`, after
  // the caller already holds the request.
  HRESULT Fetch(const std::string& address, std::size_t, Done done, std::unique_ptr<pagehost::FetchRequest>& request) override {
    // Recorded when the read starts, not when it is answered, so a test can see which loads have
    // begun.
    reads.push_back(address);
    auto made = std::make_unique<Request>();
    const std::shared_ptr<bool> alive = made->alive;
    const auto found = files.find(address);
    // A missing address and an empty entry both end as empty bytes, which the callback reports as
    // E_FAIL.
    const std::string bytes = found == files.end() ? std::string() : found->second;
    // Everything is captured by value because this call's locals are gone when the timer fires.
    // The 20 ms leave a test time to act while the load is still pending.
    QTimer::singleShot(20, [alive, bytes, done] {
      if (!*alive) return;
      if (bytes.empty()) done(E_FAIL, {});
      else done(S_OK, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    });
    request = std::move(made);
    return S_OK;
  }
  std::map<std::string, std::string> files;
  std::vector<std::string> reads;
};

// Keeps the senders as bare pointers without a reference, so they serve only for comparing
// identity while the control lives.
class RecordingSink final : public com::ComObject<INerbSink> {
 public:
  HRESULT Select(IUnknown* sender) override {
    senders.push_back(sender);
    return S_OK;
  }
  HRESULT MIDIStateChange(IUnknown*) override { return S_OK; }
  HRESULT LocationChange(IUnknown*, LONGLONG, DWORD) override { return S_OK; }
  std::vector<IUnknown*> senders;
};

class NerbVideoControl : public ::testing::Test {
 protected:
  NerbVideoControl() {
    m_fetcher.files["x-nerb://package.TEST/clip.mp4"] = testing::RedBlueClip();
    // Both addresses serve the same bytes; tests tell the two loads apart by address, not by
    // picture.
    m_fetcher.files["x-nerb://package.TEST/other.mp4"] = m_fetcher.files["x-nerb://package.TEST/clip.mp4"];
    m_page.resize(300, 200);
    m_site.pageUrl = kPageUrl;
    m_site.parent = &m_page;
    m_site.fetcher = &m_fetcher;
  }
  // Detaches the control while the page, the fetcher and the site are still alive. It also runs
  // for tests that never called Open, so SetSite(nullptr) has to work on a control that was never
  // given a site.
  ~NerbVideoControl() override { m_control->SetSite(nullptr); }

  // A failed ASSERT leaves only this helper, not the test that called it, so a test that needs the
  // clip asserts Loaded() next. The clip is checked first so that a missing ffmpeg is reported as
  // such and not as a failed load. The widget's 128 x 96 is exactly twice the clip's 64 x 48,
  // which the pixel checks rely on.
  void Open(const wchar_t* source) {
    ASSERT_FALSE(testing::RedBlueClip().empty()) << "ffmpeg could not make the test's clip";
    ASSERT_EQ(m_control->SetSite(&m_site), S_OK);
    m_control->GetWidget()->resize(128, 96);
    m_page.show();
    Text text(source);
    ASSERT_EQ(m_control->put_src(text.Get()), S_OK);
  }
  bool Loaded() {
    return WaitUntil([&] { return m_control->Media() && !m_control->Follower().Loading(); });
  }
  /// The menu's actions by their texts, and whether each is enabled.
  std::vector<std::pair<std::string, bool>> MenuItems() {
    std::vector<std::pair<std::string, bool>> items;
    const std::unique_ptr<QMenu> menu = m_control->BuildContextMenu();
    // No menu at all gives an empty list.
    if (!menu) return items;
    for (QAction* action : menu->actions())
      items.emplace_back(action->isSeparator() ? "-" : action->text().toStdString(), action->isEnabled());
    return items;
  }

  // Members are destroyed in reverse order: the control first, then the site, and last the fetcher
  // and the page the site points to. Keep `m_control` at the end.
  QWidget m_page;
  MapFetcher m_fetcher;
  pagehost::PageControlSite m_site;
  com::ComPtr<CNerbVideo> m_control = com::MakeObject<CNerbVideo>();
};

TEST_F(NerbVideoControl, TheMenuGraysItsSizesWithoutContextMenuButKeepsTheMirror) {
  Open(L"clip.mp4");
  ASSERT_TRUE(Loaded());
  using Items = std::vector<std::pair<std::string, bool>>;
  EXPECT_EQ(MenuItems(), (Items{{"&Double Size", true}, {"&Actual Size", true}, {"&Full Screen", true},
                                {"&Fit to Window", true}, {"-", true}, {"&Mirror Image", true}}));
  // The size items stay in the menu but are disabled; the mirror item is unaffected.
  m_control->put_contextMenu(0);
  EXPECT_EQ(MenuItems(), (Items{{"&Double Size", false}, {"&Actual Size", false}, {"&Full Screen", false},
                                {"&Fit to Window", false}, {"-", true}, {"&Mirror Image", true}}));
  // The command toggles, so sending it twice brings the picture back to unmirrored.
  m_control->OnCommand(kCommandMirror);
  EXPECT_TRUE(m_control->Mirrored());
  m_control->OnCommand(kCommandMirror);
  EXPECT_FALSE(m_control->Mirrored());
}

TEST_F(NerbVideoControl, FullScreenEndsAtAKeyAndActualSizeCentresTheClip) {
  Open(L"clip.mp4");
  ASSERT_TRUE(Loaded());
  // Loaded() does not promise a decoded picture, and the grab below needs one to find red in it.
  ASSERT_TRUE(WaitUntil([&] { return !m_control->Media()->Frame().isNull(); }));
  m_control->OnCommand(kCommandActualSize);
  EXPECT_EQ(m_control->ViewMode(), kActualSize);
  const QImage picture = m_control->GetWidget()->grab().toImage();
  // At actual size the 64 x 48 clip is centred in 128 x 96, so it starts at (32, 24). Its red half
  // covers x 32 to 63, which holds x = 40, while (5, 5) lies outside the clip.
  EXPECT_TRUE(testing::IsRed(picture.pixelColor(40, 48)));
  EXPECT_EQ(picture.pixelColor(5, 5), QColor(221, 228, 240)) << "the background around the clip";
  m_control->OnCommand(kCommandFullScreen);
  EXPECT_EQ(m_control->ViewMode(), kFullScreen);
  QTest::keyClick(m_control->GetWidget(), Qt::Key_A);
  // The key leads to fit-to-window, not back to the actual size chosen before full screen.
  EXPECT_EQ(m_control->ViewMode(), kFitToWindow);
}

TEST_F(NerbVideoControl, ASourceSetWhileTheFirstLoadsIsLoadedAfterIt) {
  Open(L"clip.mp4");
  Text other(L"other.mp4");
  m_control->put_src(other.Get());
  // No events were processed since Open, so the first load is still pending and the second source
  // must not have been read yet.
  EXPECT_EQ(m_fetcher.reads, std::vector<std::string>{"x-nerb://package.TEST/clip.mp4"}) << "one load at a time";
  // The count of reads is part of the condition because the first clip alone could satisfy the
  // other two.
  ASSERT_TRUE(WaitUntil([&] { return m_fetcher.reads.size() == 2 && m_control->Media() && !m_control->Follower().Loading(); }));
  EXPECT_EQ(m_fetcher.reads.back(), "x-nerb://package.TEST/other.mp4");
  BSTR source = nullptr;
  m_control->get_src(&source);
  // The property gives back the resolved address, not the text that was put. The caller owns the
  // string and frees it.
  EXPECT_EQ(std::wstring(source), L"x-nerb://package.TEST/other.mp4");
  SysFreeString(source);
}

TEST_F(NerbVideoControl, ALoopingClipOutOfSyncStartsAgainAtItsEnd) {
  // Both properties are set before the source, so they already hold when the load ends and the
  // clip starts.
  m_control->put_loop(1);
  m_control->put_sync(0);
  Open(L"clip.mp4");
  ASSERT_TRUE(Loaded());
  EXPECT_EQ(m_control->State(), kRunning) << "out of sync it runs at once";
  // The clip lasts 4 s and has to play to its end first, hence the long limit.
  EXPECT_TRUE(WaitUntil([&] { return m_control->State() == kSeekDone; }, 15000));
  // A position near the start shows that the clip was rewound and not merely stopped.
  EXPECT_LT(m_control->Media()->Position(), 1'000'000);
}

TEST_F(NerbVideoControl, AReleaseOfTheLeftButtonSelectsThroughThePagesSink) {
  com::ComPtr<RecordingSink> sink = com::MakeObject<RecordingSink>();
  ASSERT_EQ(m_control->Connect(sink.Get()), S_OK);
  Open(L"");
  QTest::mouseClick(m_control->GetWidget(), Qt::LeftButton);
  ASSERT_EQ(sink->senders.size(), 1u);
  // The control can be reached through more than one interface, each with its own IUnknown
  // address. The comparison therefore names the interface whose pointer is handed out as the
  // sender.
  EXPECT_EQ(sink->senders[0], static_cast<IMPTimeSink*>(m_control.Get()));
  EXPECT_EQ(m_control->State(), kNothingLoaded);
  EXPECT_EQ(m_control->BuildContextMenu(), nullptr) << "no menu without a clip";
}

TEST_F(NerbVideoControl, BackgroundTextsKeepWhatTheyLackAndANullTextChangesNothing) {
  Text one(L"#1");
  m_control->put_background(one.Get());
  // "#1" supplies only the red value, 1; green 228 and blue 240 stay from the default (221, 228,
  // 240). Read back, each value takes two lower-case hex digits: 01, e4, f0.
  EXPECT_EQ(m_control->Background(), (Rgb{1, 228, 240}));
  m_control->put_background(nullptr);
  EXPECT_EQ(m_control->Background(), (Rgb{1, 228, 240}));
  BSTR text = nullptr;
  m_control->get_background(&text);
  EXPECT_EQ(std::wstring(text), L"#01e4f0");
  SysFreeString(text);
}

} // namespace
} // namespace video
