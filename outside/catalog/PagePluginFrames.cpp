/*
 * Opens page plug-ins in windows of the window manager and keeps a frame for each open one, at
 * most one per class. Open creates the plug-in, loads its state, makes the window, sites the
 * plug-in there and connects it to the player; the frame enters the list only once all of that has
 * worked. Close and CloseAll take frames off the list and then undo connection and site. Saved
 * reads the states back from the open plug-ins, in the form Open accepts.
 */
#include "outside/catalog/PagePluginFrames.h"

#include "content/navigation/BstrText.h"
#include "content/pages/WindowWidgets.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/Stream.h"
#include "platform/storage/MemoryStream.h"

#include <QWidget>

#include <algorithm>

namespace outside {

namespace {

/// Where a new frame goes and how large it is before the plug-in's widget sizes it.
constexpr int kFrameLeft = 120;
constexpr int kFrameTop = 120;
constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 160;
/// Window record placements: a floating tool window, a pane of the right side bar.
constexpr int kFloating = 0;
constexpr int kRightSideBar = 3;

/// The plug-in's parameter `name` from the record `iterator` stands on; false when missing.
bool FindParameter(IPagePluginList& list, pages::CPagePluginIterator* iterator, const wchar_t* name,
                   navigation::OwnedBstr& value) {
  // The call gets the address of this function's own copy of the pointer, so the caller's pointer
  // is unchanged and serves the next lookup too.
  return list.FindFirstName(&iterator, name, value.Out()) == 0;
}

HRESULT LoadState(IPageControl& plugin, std::span<const std::uint8_t> state) {
  // Without saved state the plug-in needs no IPersistStream; with one, a missing interface makes
  // Open fail.
  if (state.empty()) return S_OK;
  com::ComPtr<IPersistStream> persist;
  com::ComPtr<IStream> stream;
  if (FAILED(plugin.QueryInterface(IPersistStream::kIid, persist.PutVoid())) || !persist) return E_NOINTERFACE;
  if (const HRESULT hr = storage::CreateMemoryStream(state, stream.Put()); FAILED(hr)) return hr;
  return persist->Load(stream.Get());
}

// A failure at any step gives an empty state, so a plug-in that keeps none is still saved, and
// LoadState later skips it. FALSE tells Save to leave the plug-in's changed mark alone.
std::vector<std::uint8_t> StateOf(IPageControl& plugin) {
  com::ComPtr<IPersistStream> persist;
  com::ComPtr<IStream> stream;
  std::vector<std::uint8_t> bytes;
  if (FAILED(plugin.QueryInterface(IPersistStream::kIid, persist.PutVoid())) || !persist ||
      FAILED(storage::CreateMemoryStream(stream.Put())) || FAILED(persist->Save(stream.Get(), FALSE)) ||
      FAILED(storage::ReadWholeStream(stream.Get(), bytes)))
    return {};
  return bytes;
}

} // namespace

FrameSettings FrameSettingsOf(IPagePluginList& list, pages::CPagePluginIterator* iterator) {
  navigation::OwnedBstr title;
  navigation::OwnedBstr dock;
  FrameSettings settings;
  if (FindParameter(list, iterator, L"frametitle", title)) settings.title = title.Text();
  // The parameter's presence alone decides; its value is not looked at.
  settings.docked = FindParameter(list, iterator, L"forcedock", dock);
  return settings;
}

HRESULT PagePluginFrames::Open(const CLSID& clsid, IPaneward2& windows, const FrameSettings& settings,
                               std::span<const std::uint8_t> state) {
  if (IsOpen(clsid)) return S_FALSE;
  Frame frame{clsid, settings, nullptr, nullptr};
  if (const HRESULT hr = com::CreateInstance(clsid, frame.plugin, CLSCTX_INPROC_SERVER); FAILED(hr)) return hr;
  if (!frame.plugin) return E_NOINTERFACE;
  // Loaded before the window is made, so a refused state leaves no window behind.
  if (const HRESULT hr = LoadState(*frame.plugin, state); FAILED(hr)) return hr;

  const navigation::OwnedBstr title(settings.title);
  WMWindowInfo info{};
  info.kind = 2;
  info.left = kFrameLeft;
  info.top = kFrameTop;
  info.right = kFrameLeft + kFrameWidth;
  info.bottom = kFrameTop + kFrameHeight;
  info.placement = settings.docked ? kRightSideBar : kFloating;
  info.title = title.Get();
  if (const HRESULT hr = windows.CreateWindow(frame.window.Put(), &info); FAILED(hr) || !frame.window)
    return FAILED(hr) ? hr : E_FAIL;
  pagehost::PageControlSite site;
  site.parent = pages::WindowContent(frame.window.Get());
  HRESULT hr = site.parent ? frame.plugin->SetSite(&site) : E_FAIL;
  if (SUCCEEDED(hr)) hr = m_connection.Connect(frame.plugin.Get());
  // Reached also when SetSite failed, so Release may disconnect a plug-in that was never
  // connected.
  if (FAILED(hr)) {
    Release(frame);
    return hr;
  }
  // The larger of current and minimum size counts in each direction: a widget of 100 by 200 with a
  // minimum of 150 by 50 gets a client area of 150 by 200.
  if (QWidget* widget = frame.plugin->GetWidget()) {
    const QSize size = widget->size().expandedTo(widget->minimumSize());
    frame.window->SetClientSize(size.width(), size.height());
  }
  m_frames.push_back(std::move(frame));
  return S_OK;
}

bool PagePluginFrames::IsOpen(const CLSID& clsid) const {
  return std::ranges::any_of(m_frames, [&](const Frame& frame) { return frame.clsid == clsid; });
}

bool PagePluginFrames::Shows(IWMWindow* window) const { return PluginShownIn(window).has_value(); }

std::optional<CLSID> PagePluginFrames::PluginShownIn(IWMWindow* window) const {
  const auto shown = std::ranges::find_if(m_frames, [&](const Frame& frame) { return frame.window.Get() == window; });
  if (!window || shown == m_frames.end()) return std::nullopt;
  return shown->clsid;
}

bool PagePluginFrames::Close(IWMWindow* window) {
  const auto shown = std::ranges::find_if(m_frames, [&](const Frame& frame) { return frame.window.Get() == window; });
  if (!window || shown == m_frames.end()) return false;
  // The frame leaves the list before it is released, so a call that comes back in meanwhile no
  // longer finds it, and the erase cannot hit a changed list.
  Frame frame = std::move(*shown);
  m_frames.erase(shown);
  Release(frame);
  return true;
}

void PagePluginFrames::CloseAll() {
  std::vector<Frame> frames = std::move(m_frames);
  // A moved-from vector has no promised content; clearing it makes the list certainly empty before
  // the plug-ins are released.
  m_frames.clear();
  for (Frame& frame : frames) Release(frame);
}

std::vector<SavedPagePlugin> PagePluginFrames::Saved() const {
  std::vector<SavedPagePlugin> saved;
  for (const Frame& frame : m_frames) saved.push_back({frame.clsid, frame.settings, StateOf(*frame.plugin)});
  return saved;
}

void PagePluginFrames::Release(Frame& frame) {
  if (frame.plugin) {
    // The reverse of Open: the player connection goes first, while the plug-in still has its site.
    m_connection.Disconnect(frame.plugin.Get());
    frame.plugin->SetSite(nullptr);
  }
  frame.plugin = nullptr;
  // The window stays with the window manager, which closes it with the main frame; a window
  // the user closed is gone already.
  frame.window = nullptr;
}

} // namespace outside
