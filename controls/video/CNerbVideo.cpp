/*
 * Takes a page's clip from its address to a running player and hands it to the follower that keeps
 * it in step with the song. A build runs from StartBuild through OnClipFetched and OnClipLoadEnded
 * to EndBuild, which starts over if the source changed on the way. Calls that may come from other
 * threads reach the window as posted messages, which OnWindowMessage passes on to the follower.
 * EnterSite opens the way for posts and the first build; LeaveSite closes it again before it takes
 * the clip and the window apart.
 */
#include "controls/video/CNerbVideo.h"

#include "controls/host/ControlProperties.h"
#include "controls/video/SystemClock.h"
#include "platform/com/WideText.h"
#include "platform/qtwindow/WindowHandle.h"
#include "shared/files/FilePaths.h"

#include <QDesktopServices>
#include <QUrl>

#include <algorithm>

namespace video {

namespace {

// Sources that differ only in case count as the same, so such a change during a build does not
// cause a second load.
bool SameSource(const std::wstring& a, const std::wstring& b) {
  return QString::fromStdWString(a).compare(QString::fromStdWString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// The backend is chosen here, ahead of the first clip, which is made only after a fetch.
CNerbVideo::CNerbVideo() : PageControlBase(MemberTable(), pagehost::SafetyChoice::AlwaysAll, QSize(320, 240)) {
  QtClipMedia::ChooseBackend();
}

// The members still exist here, so the follower can be shut down before the fields it posts
// through are destroyed. After an earlier LeaveSite this call returns at once.
CNerbVideo::~CNerbVideo() { LeaveSite(); }

// ---- Properties and methods ------------------------------------------------------------

HRESULT CNerbVideo::get_src(BSTR* source) { return pagehost::TextToBstr(m_source, source); }

HRESULT CNerbVideo::put_src(BSTR source) {
  const std::string value = com::ToUtf8(pagehost::BstrToText(source));
  // Without a value or a fetcher the address is empty, which StartBuild takes as an order to empty
  // the control.
  m_fetchAddress = value.empty() || !m_fetcher ? std::string() : m_fetcher->Resolve(value);
  // The fetcher keeps the escaped address while script reads the decoded one: "my%20clip" is
  // fetched, "my clip" is returned.
  m_source = QUrl::fromPercentEncoding(QByteArray::fromStdString(m_fetchAddress)).toStdWString();
  // Without a window the source is only stored, and EnterSite builds it. During a build StartBuild
  // returns at once, and EndBuild finds the change.
  if (m_window) StartBuild();
  return S_OK;
}

// Goes through the window's messages, so it returns before the follower has seen the time.
HRESULT CNerbVideo::SetTime(LONGLONG time) {
  PostSongTime(time);
  return S_OK;
}

HRESULT CNerbVideo::get_speed(double* speed) {
  if (!speed) return E_POINTER;
  *speed = m_follower.Clock().Line().speed;
  return S_OK;
}

HRESULT CNerbVideo::get_targetSpeed(double* speed) {
  if (!speed) return E_POINTER;
  *speed = m_follower.Clock().Line().targetSpeed;
  return S_OK;
}

HRESULT CNerbVideo::get_lastError(double* seconds) {
  if (!seconds) return E_POINTER;
  *seconds = m_follower.LastError();
  return S_OK;
}

// Gives only 0 or 1, whereas get_loop returns the very number that was put.
HRESULT CNerbVideo::get_sync(LONG* sync) {
  if (!sync) return E_POINTER;
  *sync = m_follower.Sync() ? 1 : 0;
  return S_OK;
}

HRESULT CNerbVideo::put_sync(LONG sync) {
  m_follower.SetSync(sync != 0);
  return S_OK;
}

HRESULT CNerbVideo::get_loop(LONG* loop) {
  if (!loop) return E_POINTER;
  *loop = m_loop;
  return S_OK;
}

// The follower gets the loop length only when a load ends, but the message at the clip's end reads
// the value current at that moment.
HRESULT CNerbVideo::put_loop(LONG loop) {
  m_loop = loop;
  return S_OK;
}

HRESULT CNerbVideo::get_startTime(BSTR* text) { return pagehost::TextToBstr(m_startTime.value_or(std::wstring()), text); }

// A null string clears the start time and is passed on as none, apart from an empty text;
// get_startTime yields an empty text for both.
HRESULT CNerbVideo::put_startTime(BSTR text) {
  m_startTime = text ? std::optional<std::wstring>(pagehost::BstrToText(text)) : std::nullopt;
  m_follower.SetStartTime(m_startTime ? std::optional<std::string>(com::ToUtf8(*m_startTime)) : std::nullopt);
  return S_OK;
}

HRESULT CNerbVideo::get_contextMenu(LONG* enabled) {
  if (!enabled) return E_POINTER;
  *enabled = m_contextMenu;
  return S_OK;
}

HRESULT CNerbVideo::put_contextMenu(LONG enabled) {
  m_contextMenu = enabled;
  return S_OK;
}

HRESULT CNerbVideo::get_background(BSTR* text) {
  return pagehost::TextToBstr(com::FromUtf8(FormatBackground(m_background)), text);
}

HRESULT CNerbVideo::put_background(BSTR text) {
  if (!text) return S_OK;
  m_background = ParseBackground(com::ToUtf8(pagehost::BstrToText(text)));
  Redraw();
  return S_OK;
}

HRESULT CNerbVideo::ShowHelp() {
  std::string file = ClipviewString(kStringHelpFile);
  std::replace(file.begin(), file.end(), '\\', '/');
  // The address of a function in this module tells which module's folder is meant. Folder and file
  // are joined as they are, so one of them must bring the slash.
  const std::string folder = files::GetModuleFolder(reinterpret_cast<const void*>(&ClipviewString));
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder + file)));
  return S_OK;
}

// ---- The player link ----------------------------------------------------------------------

HRESULT CNerbVideo::MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE, DWORD, DWORD* queueFlags) {
  // The class has several interface bases, so the cast settles which one the player gets;
  // OnLeftRelease passes the same one to the page's sink.
  const HRESULT result = m_follower.Connect(player, static_cast<IMPTimeSink*>(this));
  if (SUCCEEDED(result) && queueFlags) *queueFlags = 0;
  return result;
}

// Dropping the sink also ends the selection by click, see OnLeftRelease.
HRESULT CNerbVideo::MPDisconnect() {
  m_follower.Disconnect();
  m_sink = nullptr;
  return S_OK;
}

HRESULT CNerbVideo::MPOnTime(LONGLONG ticks) {
  m_follower.OnTime(ticks);
  return S_OK;
}

HRESULT CNerbVideo::MPNotify(tagMPMSG* message) {
  if (message) m_follower.OnNotify(*message);
  return S_OK;
}

HRESULT CNerbVideo::Connect(INerbSink* sink) {
  m_sink = com::ComPtr<INerbSink>(sink);
  return S_OK;
}

HRESULT CNerbVideo::SetTimeScale(float scale) {
  m_follower.SetTimeScale(scale);
  return S_OK;
}

// ---- The clock ----------------------------------------------------------------------------

HRESULT CNerbVideo::GetTime(REFERENCE_TIME* time) { return m_follower.Clock().GetTime(time); }

HRESULT CNerbVideo::AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event,
                               sys::DWORD_PTR* cookie) {
  return m_follower.Clock().AdviseTime(baseTime, streamTime, event, cookie);
}

HRESULT CNerbVideo::AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                                   sys::DWORD_PTR* cookie) {
  return m_follower.Clock().AdvisePeriodic(startTime, period, semaphore, cookie);
}

HRESULT CNerbVideo::Unadvise(sys::DWORD_PTR cookie) { return m_follower.Clock().Unadvise(cookie); }

// ---- The window ---------------------------------------------------------------------------

NerbVideoWidget* CNerbVideo::MakeWidget(QWidget* parent) {
  // The window handle stays null until EnterSite stores it, so posts from the clock's thread reach
  // no window before then.
  m_follower.StartClockThread();
  return new NerbVideoWidget(parent, *this);
}

void CNerbVideo::EnterSite() {
  // Stored first, so that posts made during the first build already find the window.
  m_windowHandle.store(qtwindow::HandleOf(m_window));
  m_window->show();
  // StartBuild refuses to run in the state kNoWindow, so the state has to change before it is
  // called.
  m_follower.SetState(kNothingLoaded);
  StartBuild();
  // The starting point for OnMoveWatch, whose first tick then redraws only after a real move.
  m_watchedRect = QRect(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
  m_window->MoveWatch().start();
}

void CNerbVideo::LeaveSite() {
  // The state is set back to kNoWindow below, which makes a second call harmless.
  if (m_follower.State() == kNoWindow) return;
  if (m_window) {
    m_window->MoveWatch().stop();
    m_window->ProgressTimer().stop();
  }
  // Posts made from here on go nowhere.
  m_windowHandle.store(nullptr);
  // The follower was handed a plain pointer to the clip in EndLoad, so it is shut down while the
  // clip still exists.
  m_follower.Shutdown();
  m_fetch.reset();
  m_fetcher = nullptr;  // the site's, which goes with it
  m_fullScreen.reset();
  m_media.reset();
  m_discarded.reset();
  m_clipLoaded = false;
  m_sink = nullptr;
  delete m_window.data();
  m_follower.SetState(kNoWindow);
  m_follower.SetLoading(false);
}

void CNerbVideo::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  sys::PostMessage(m_windowHandle.load(), message, wParam, lParam);
}

// The time travels in lParam and the playing flag as 1 or 0 in wParam, where OnWindowMessage reads
// them.
void CNerbVideo::PostSongTime(LONGLONG time) { Post(WM_VIDEO_SETTIME, 0, static_cast<LPARAM>(time)); }
void CNerbVideo::PostTransport(bool playing) { Post(WM_VIDEO_TRANSPORT, playing ? 1 : 0, 0); }
void CNerbVideo::PostClockStall() { Post(WM_VIDEO_CLOCKSTALL, 0, 0); }
void CNerbVideo::PostRate() { Post(WM_VIDEO_RATE, 0, 0); }

void CNerbVideo::Redraw() {
  if (m_window) m_window->update();
  if (m_fullScreen) m_fullScreen->update();
}

void CNerbVideo::OnWindowMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case WM_VIDEO_SETTIME:
      m_follower.OnSongTime(static_cast<LONGLONG>(lParam));
      break;
    case WM_VIDEO_TRANSPORT:
      m_follower.OnTransport(wParam != 0);
      break;
    case WM_VIDEO_CLOCKSTALL:
      m_follower.OnClockStall();
      break;
    case WM_VIDEO_RATE:
      m_follower.ApplyRate();
      break;
    case WM_VIDEO_GRAPHEVENT:
      m_follower.OnCompleted(m_loop != 0);
      break;
    default:
      break;
  }
}

// ---- Loading ------------------------------------------------------------------------------

void CNerbVideo::StartBuild() {
  // One build at a time: a request during a load is dropped here and made good by EndBuild, which
  // compares m_buildSource with m_source.
  if (m_follower.State() == kNoWindow || !m_window || m_follower.Loading()) return;
  m_buildSource = m_source;
  m_follower.SetLoading(true);
  m_follower.BeginLoad(m_source.empty());
  m_fullScreen.reset();
  DiscardMedia();
  // Loading is cleared before the redraw, so that Draw leaves the bare background and no message.
  if (m_source.empty()) {
    m_follower.SetLoading(false);
    Redraw();
    EndBuild();
    return;
  }
  // Zero makes Draw show the progress bar; OnProgressTimer counts up from it.
  m_progress = 0;
  m_window->ProgressTimer().start();
  Redraw();
  std::unique_ptr<pagehost::FetchRequest> request;
  const HRESULT started =
      m_fetcher ? m_fetcher->Fetch(m_fetchAddress, kMaxClipBytes,
                                   [this](HRESULT result, std::vector<unsigned char> bytes) {
                                     OnClipFetched(result, std::move(bytes));
                                   },
                                   request)
                : E_ACCESSDENIED;
  // Any result but S_OK, even another success code, ends the load as failed, and so does a missing
  // fetcher.
  if (started != S_OK) {
    OnClipLoadEnded(false);
    return;
  }
  m_fetch = std::move(request);
}

void CNerbVideo::OnClipFetched(HRESULT result, std::vector<unsigned char> bytes) {
  m_fetch.reset();
  // An empty body counts as a failed load even when the fetch itself succeeded.
  if (FAILED(result) || bytes.empty()) {
    OnClipLoadEnded(false);
    return;
  }
  QtClipMedia::Callbacks callbacks;
  callbacks.loadEnded = [this](bool loaded) { OnClipLoadEnded(loaded); };
  // Posted rather than called, so that the follower acts after the player's own signal has
  // returned.
  callbacks.completed = [this] { Post(WM_VIDEO_GRAPHEVENT, 0, 0); };
  callbacks.frameChanged = [this] { Redraw(); };
  m_media = std::make_unique<QtClipMedia>(std::move(bytes), QUrl(QString::fromStdString(m_fetchAddress)),
                                          std::move(callbacks));
}

void CNerbVideo::OnClipLoadEnded(bool loaded) {
  if (!loaded) {
    // The follower is given no clip before DiscardMedia takes the current one away.
    m_follower.EndLoad(nullptr, nullptr, 0);
    m_follower.SetLoading(false);
    Redraw();
    DiscardMedia();
    EndBuild();
    return;
  }
  // Media() returns null until this is set, and ApplyViewMode below would then do nothing.
  m_clipLoaded = true;
  const com::ComPtr<SystemClock> systemClock = com::MakeObject<SystemClock>();
  // A loop length of 0 stands for no looping; otherwise it is the clip's whole duration.
  m_follower.EndLoad(m_media.get(), systemClock.Get(), m_loop ? m_media->Duration() : 0);
  m_follower.SetLoading(false);
  // StartBuild closed the full-screen window; this opens it again if that mode is still chosen.
  ApplyViewMode();
  Redraw();
  EndBuild();
}

void CNerbVideo::DiscardMedia() {
  m_clipLoaded = false;
  // A build may end inside a signal of the clip's own player: that player is kept until the
  // next clip goes, when its signal has long returned.
  if (m_media) m_media->Silence();
  // The assignment destroys the clip kept before, also when there is no current clip to take its
  // place.
  m_discarded = std::move(m_media);
}

// Loading must be off before StartBuild, which refuses while it is on. If b is put while a loads,
// a is finished first and b is loaded from here.
void CNerbVideo::EndBuild() {
  m_follower.SetLoading(false);
  if (m_window && !SameSource(m_buildSource, m_source)) StartBuild();
}

} // namespace video
