#pragma once
// The application's windows in Qt: the main frame of the first song and the splash window.

#include "app/CVelmoApp.h"

#include <memory>

class QObject;

namespace pluginui {
class PluginWindows;
}

namespace app {

class CMainFrame;
class CSplashWnd;
class CModalDlgCheck;
class SystemWatch;

class QtAppShell final : public IAppShell {
 public:
  QtAppShell();
  ~QtAppShell() override;
  /// The application the frame serves; set before start-up.
  void SetApp(CVelmoApp* app) { m_app = app; }
  CMainFrame* Frame() const { return m_frame.get(); }
  /// True while the splash window shows (it takes the first click or key).
  bool SplashVisible() const;

  void CreateSplash() override;
  void ShowSplashStatus(std::string_view text) override;
  void CloseSplash() override;
  bool CreateMainFrame(song::CVelmoDoc& doc) override;
  sys::HWND MainWindow() override;
  void FinishStartup(bool shown) override;
  void RaiseMainWindow() override;
  void CloseMainFrame() override;
  bool RunFrameCommand(pluginhost::FrameCommand command) override;
  void StartWatcher() override;
  void StopWatcher() override;
  pluginhost::IPluginWindows* PluginWindows() override;
  void CurrentDocumentChanged(song::CVelmoDoc* previous) override;
  bool CanCloseSong(song::CVelmoDoc& doc) override;
  int ShowAudioSetup(int page) override;
  project::IFramePlacement* FramePlacement() override;
  /// The modal-window watch, or null before start-up made it.
  CModalDlgCheck* Watcher() const { return m_watcher.get(); }
  /// Destroys the frame. [UI thread]
  void DestroyFrame();

 private:
  CVelmoApp* m_app = nullptr;
  std::unique_ptr<CMainFrame> m_frame;
  std::unique_ptr<pluginui::PluginWindows> m_pluginWindows;
  std::unique_ptr<CSplashWnd> m_splash;
  std::unique_ptr<QObject> m_splashInput;
  std::unique_ptr<CModalDlgCheck> m_watcher;
  std::unique_ptr<SystemWatch> m_system;
  sys::HWND m_handle = nullptr;
};

} // namespace app
