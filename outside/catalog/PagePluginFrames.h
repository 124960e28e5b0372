#pragma once
// The page plug-ins the host shows for the document and page manager. A page plug-in is a
// page control class (IPageControl, and a player client when it answers IMPInitialise): the
// host creates it in-process, makes a window for it through the window manager (a floating
// tool window, or a pane of the right side bar), shows the plug-in's widget in that window
// and connects the plug-in to the song's player. A plug-in that keeps a state (IPersistStream)
// hands it over for a saved file and gets it back before it is shown. The plug-in goes when
// its window is closed or the host lets go of all of them. [UI thread]

#include "content/pages/PagePluginInterfaces.h"
#include "content/windows/PanewardInterfaces.h"
#include "controls/host/ControlConnection.h"
#include "controls/host/PageControl.h"
#include "outside/catalog/SavedPagePlugins.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace outside {

/// The frame the document and page manager's parameters ask for: the "frametitle" and
/// "forcedock" (docked) of the record `iterator` stands on.
FrameSettings FrameSettingsOf(IPagePluginList& list, pages::CPagePluginIterator* iterator);

class PagePluginFrames {
 public:
  /// `connection` connects each plug-in to the player; it must outlive the frames.
  explicit PagePluginFrames(pagehost::ControlConnection& connection) : m_connection(connection) {}
  ~PagePluginFrames() { CloseAll(); }
  PagePluginFrames(const PagePluginFrames&) = delete;
  PagePluginFrames& operator=(const PagePluginFrames&) = delete;

  /// Opens page plug-in `clsid` in a window of `windows` shown as `frame`, with the saved
  /// `state` when it is not empty. S_FALSE when it is open already; else the failure of the
  /// step that failed (the class is not created or is no page control, the state does not
  /// load, no window can be made), nothing left open.
  HRESULT Open(const CLSID& clsid, IPaneward2& windows, const FrameSettings& frame,
               std::span<const std::uint8_t> state = {});
  bool IsOpen(const CLSID& clsid) const;
  /// Whether `window` shows one of the plug-ins.
  bool Shows(IWMWindow* window) const;
  /// The class of the plug-in `window` shows; none when it shows none.
  std::optional<CLSID> PluginShownIn(IWMWindow* window) const;
  /// The plug-in shown in `window` goes; false when that window shows none.
  bool Close(IWMWindow* window);
  void CloseAll();

  /// The open plug-ins in the order they opened, with their frames and states.
  std::vector<SavedPagePlugin> Saved() const;

 private:
  struct Frame {
    CLSID clsid;
    FrameSettings settings;
    com::ComPtr<IWMWindow> window;
    com::ComPtr<IPageControl> plugin;
  };
  void Release(Frame& frame);

  pagehost::ControlConnection& m_connection;
  std::vector<Frame> m_frames;
};

} // namespace outside
