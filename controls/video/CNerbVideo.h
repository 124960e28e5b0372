#pragma once
// CNerbVideo: the video page control. It shows a clip of its page (read through the page's
// content fetcher) and keeps it in step with the song the player plays (ClipFollower): the
// page's host connects it as a player client (IMPInitialise; song times through IMPTimeSink,
// transport changes through IMPNotificationSink) and hands it the page's sink and the clip's
// time scale (IVideoTransport). Page script reaches its members src, SetTime, speed,
// targetSpeed, lastError, sync, loop, startTime, contextMenu, background and ShowHelp
// (IScriptMembers); the page's parameters set them (IPersistPropertyBag). Its own clock is
// IReferenceClock. The container gives it a site, under which it makes its window
// (IPageControl). [UI thread unless said]

#include "controls/host/ContentFetcher.h"
#include "controls/host/PageControlBase.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/video/ClipFollower.h"
#include "controls/video/ClipviewIds.h"
#include "controls/video/ClipviewTexts.h"
#include "controls/video/NerbVideoWidget.h"
#include "controls/video/QtClipMedia.h"
#include "controls/video/ReferenceClock.h"
#include "player/PlayerContract.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class QMenu;

namespace video {

class CNerbVideo final
    : public pagehost::PageControlBase<NerbVideoWidget, IScriptMembers, IMPInitialise, IMPTimeSink, IMPNotificationSink,
                                       IVideoTransport, IReferenceClock, IPersistPropertyBag, IObjectSafety,
                                       IPageControl>,
      public ClipWindow,
      public NerbVideoOwner {
 public:
  CNerbVideo();

  // The scripting members.
  HRESULT get_src(BSTR* source);
  /// Resolves `source` against the page and loads it (an empty value empties the control).
  HRESULT put_src(BSTR source);
  /// Posts the clip time `time` to the window; nothing without a window.
  HRESULT SetTime(LONGLONG time);
  HRESULT get_speed(double* speed);
  HRESULT get_targetSpeed(double* speed);
  HRESULT get_lastError(double* seconds);
  HRESULT get_sync(LONG* sync);
  HRESULT put_sync(LONG sync);
  HRESULT get_loop(LONG* loop);
  /// Takes effect at the next load.
  HRESULT put_loop(LONG loop);
  HRESULT get_startTime(BSTR* text);
  HRESULT put_startTime(BSTR text);
  HRESULT get_contextMenu(LONG* enabled);
  HRESULT put_contextMenu(LONG enabled);
  HRESULT get_background(BSTR* text);
  /// "#rrggbb"; a null string changes nothing.
  HRESULT put_background(BSTR text);
  /// Opens the help file beside the module.
  HRESULT ShowHelp();

  // IMPInitialise
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD timeContext,
                    DWORD* queueFlags) override;
  HRESULT MPDisconnect() override;
  // IMPTimeSink [player thread]
  HRESULT MPOnTime(LONGLONG ticks) override;
  // IMPNotificationSink [player thread]
  HRESULT MPNotify(tagMPMSG* message) override;

  // IVideoTransport
  HRESULT Connect(INerbSink* sink) override;
  HRESULT SetTimeScale(float scale) override;

  // IReferenceClock [any thread]
  HRESULT GetTime(REFERENCE_TIME* time) override;
  HRESULT AdviseTime(REFERENCE_TIME baseTime, REFERENCE_TIME streamTime, sys::HANDLE event,
                     sys::DWORD_PTR* cookie) override;
  HRESULT AdvisePeriodic(REFERENCE_TIME startTime, REFERENCE_TIME period, sys::HANDLE semaphore,
                         sys::DWORD_PTR* cookie) override;
  HRESULT Unadvise(sys::DWORD_PTR cookie) override;

  // IScriptMembers: the methods SetTime and ShowHelp.
  HRESULT CallMethod(LONG dispId, const VARIANT* arguments, UINT count, VARIANT* result) override;

  /// A command of the context menu.
  void OnCommand(int command);
  /// The context menu as it would open now, not shown; its actions carry their commands as
  /// data. Null while nothing is loaded or a load runs.
  std::unique_ptr<QMenu> BuildContextMenu();

  int State() const { return m_follower.State(); }
  int ViewMode() const { return m_viewMode; }
  bool Mirrored() const { return m_media && m_media->Mirrored(); }
  Rgb Background() const { return m_background; }
  ClipFollower& Follower() { return m_follower; }
  /// The clip's player, null while nothing is loaded.
  QtClipMedia* Media() { return m_clipLoaded ? m_media.get() : nullptr; }

 private:
  ~CNerbVideo() override;

  // The page control
  /// The members page script reaches, in their dispatch order.
  static std::span<const pagehost::ScriptMember> MemberTable();
  HRESULT ReadMember(LONG dispId, VARIANT& value) override;
  HRESULT WriteMember(LONG dispId, const VARIANT& value) override;
  /// After the extent: src, loop, sync, startTime, contextMenu and background in that order.
  void LoadProperties(IPropertyBag* bag) override;
  /// Starts the clock thread, then makes the window.
  NerbVideoWidget* MakeWidget(QWidget* parent) override;
  /// Shows the window and starts the first load.
  void EnterSite() override;
  /// Stops the clock thread and the load, lets the clip go and destroys the window.
  void LeaveSite() override;

  // ClipWindow
  void PostSongTime(LONGLONG time) override;
  void PostTransport(bool playing) override;
  void PostClockStall() override;
  void PostRate() override;
  void Redraw() override;

  // NerbVideoOwner
  void Draw(QPainter& painter, const QRect& bounds, bool fullScreen) override;
  void OnWindowMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void OnContextMenu(const QPoint& globalPosition) override;
  void OnLeaveFullScreen() override;
  void OnLeftRelease() override;
  void OnResized() override;
  void OnProgressTimer() override;
  void OnMoveWatch() override;

  void Post(UINT message, WPARAM wParam, LPARAM lParam);
  /// Starts loading the current source unless a load runs (it loads again at its end).
  void StartBuild();
  void OnClipFetched(HRESULT result, std::vector<unsigned char> bytes);
  void OnClipLoadEnded(bool loaded);
  /// Lets the current clip go.
  void DiscardMedia();
  /// The end of a build: loads again when the source changed meanwhile.
  void EndBuild();
  void ApplyViewMode();

  ClipFollower m_follower{*this};
  std::wstring m_source;               ///< resolved and unescaped
  std::string m_fetchAddress;          ///< resolved, for the fetcher
  std::wstring m_buildSource;          ///< the source of the running build
  std::optional<std::wstring> m_startTime = std::wstring(L"1:1:0");
  LONG m_loop = 0;
  LONG m_contextMenu = 1;
  int m_viewMode = kFitToWindow;
  int m_progress = -1;
  Rgb m_background = kDefaultBackground;
  std::unique_ptr<pagehost::FetchRequest> m_fetch;
  std::unique_ptr<QtClipMedia> m_media;
  std::unique_ptr<QtClipMedia> m_discarded;  ///< the clip before, see DiscardMedia
  bool m_clipLoaded = false;
  com::ComPtr<INerbSink> m_sink;
  std::unique_ptr<FullScreenVideoWindow> m_fullScreen;
  QRect m_watchedRect;
  /// The window's handle, read by the posts of the player's and the clock's threads.
  std::atomic<sys::HWND> m_windowHandle{nullptr};
};

} // namespace video
