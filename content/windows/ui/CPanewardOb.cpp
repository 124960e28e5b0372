/*
 * Creates the main frame, tool windows and side panes, and routes their events to the host's sink.
 * Each creation builds a Qt widget and a COM object around it, hooks the widget's onDestroyed and
 * enters the object in lists of raw pointers. Those lists own nothing, so the destruction hooks
 * must take an object out before it dies. The main frame comes first, because tool windows, panes,
 * drop-down lists and layouts all need its inner frame.
 */
#include "content/windows/ui/CPanewardOb.h"

#include "content/windows/ui/CWMAboutBox.h"
#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowMessages.h"
#include "content/windows/ui/WindowObjects.h"
#include "platform/qtwindow/WindowHandle.h"
#include "platform/com/Border.h"
#include "platform/sys/MessageBox.h"

#include <QApplication>

#include <algorithm>
#include <cstring>
#include <utility>

namespace windows {

namespace {

template <class T>
void Unlink(std::vector<T>& list, const T& item) {
  std::erase(list, item);
}

// The dock layout in a stream: a 4-byte little-endian length, then the inner frame's state.
constexpr std::uint32_t kMaxLayoutBytes = 16u << 20;

} // namespace

CPanewardOb::CPanewardOb() : m_skin(&DecodeSkinBitmap) {}

CPanewardOb::~CPanewardOb() = default;

// Kind 1 makes the main frame and kind 2 a tool window or pane; any other kind fails, as does a
// null info.
HRESULT CPanewardOb::CreateWindow(IWMWindow** window, WMWindowInfo* info) {
  if (!info) return E_FAIL;
  return com::CallAtBorder([&] {
    if (info->kind == 1) return CreateMainFrame(window, info);
    if (info->kind == 2) return CreateToolWindow(window, info);
    return E_FAIL;
  });
}

HRESULT CPanewardOb::CreateMainFrame(IWMWindow** window, WMWindowInfo* info) {
  if (m_mainFrame) {
    sys::MessageBox(0, "A Main frame window already exists", "Paneward", sys::MB_OK);
    return E_FAIL;
  }
  auto* frame = new CWMMainFrame(this, &m_skin);
  auto* object = new CMainFrameOb(this, frame);
  // This reference is the caller's: it goes out through `window`, or is given back below when no
  // pointer was passed.
  object->AddRef();
  frame->onDestroyed = [this] { OnMainFrameDestroyed(); };
  frame->setWindowTitle(QString::fromStdString(TextOf(info->title)));
  frame->setGeometry(QRect(info->left, info->top, info->right - info->left, info->bottom - info->top));
  // The frame is shown unless showState is 3, so a zeroed info gives a visible window.
  if (info->showState != 3) frame->show();
  m_mainFrame = object;
  m_allWindows.push_back(object);
  if (window) *window = object;
  else object->Release();
  return S_OK;
}

HRESULT CPanewardOb::CreateToolWindow(IWMWindow** window, WMWindowInfo* info) {
  CWMMainFrame* frame = m_mainFrame ? m_mainFrame->Frame() : nullptr;
  if (!frame || !frame->InnerFrame()) return E_FAIL;
  // A placement other than 0 asks for a pane in a side bar instead of a floating window.
  if (info->placement != 0) return CreatePane(window, info);
  WMWindowInfo sizes = *info;
  const int width = info->right - info->left;
  const int height = info->bottom - info->top;
  // The default applies only when both values are 0; a single 0 is kept as given. The floating
  // size falls back to the window's own size plus 4, so a rectangle from 100 to 300 gives a
  // floatWidth of 204.
  if (sizes.horzDockWidth == 0 && sizes.horzDockHeight == 0) sizes.horzDockWidth = sizes.horzDockHeight = 200;
  if (sizes.vertDockWidth == 0 && sizes.vertDockHeight == 0) sizes.vertDockWidth = sizes.vertDockHeight = 200;
  if (sizes.floatWidth == 0 && sizes.floatHeight == 0) {
    sizes.floatWidth = width + 4;
    sizes.floatHeight = height + 4;
  }
  CWMFrame* inner = frame->InnerFrame();
  // The rectangle comes in screen coordinates, and CToolWnd maps its corner back from the inner
  // frame to the screen. Without this step the window would be shifted by the inner frame's
  // position.
  const QPoint topLeft = inner->mapFromGlobal(QPoint(info->left, info->top));
  auto* tool = new CToolWnd(inner, this, &m_skin, info->controlId, TextOf(info->title),
                            QRect(topLeft, QSize(width, height)), info->createHidden != 0);
  auto* object = new CToolWindowOb(this, tool, sizes);
  object->AddRef();
  // The tool sends this value with its events 5 and 8, which lets the host tell which window they
  // concern.
  tool->eventParam = reinterpret_cast<long>(static_cast<IWMWindow*>(object));
  // Runs inside the tool's destructor, where its geometry can still be read. The object takes that
  // last rectangle first, then event 4 goes out.
  tool->onDestroyed = [this, object, tool] {
    object->WindowGone(tool->geometry());
    OnWindowDestroyed(object);
  };
  m_allWindows.push_back(object);
  m_windowMenu.push_back(object);
  m_floating.push_back(object);
  if (window) *window = object;
  else object->Release();
  return S_OK;
}

HRESULT CPanewardOb::CreatePane(IWMWindow** window, WMWindowInfo* info) {
  // Not checked here, because CreateToolWindow has already made sure that the main frame and its
  // inner frame exist.
  CWMMainFrame* frame = m_mainFrame->Frame();
  // Placement 3 selects the right bar; the other non-zero values select the left one. Of the
  // rectangle only the height is used.
  CSideBar* bar = frame->SideBar(info->placement == 3 ? 2 : 1);
  auto* pane = new CWMSidePane(bar, this, &m_skin, TextOf(info->title), info->bottom - info->top);
  auto* object = new CSidePaneOb(this, pane);
  object->AddRef();
  pane->eventParam = reinterpret_cast<long>(static_cast<IWMWindow*>(object));
  pane->onDestroyed = [this, object, pane] {
    object->WindowGone(QRect(pane->mapToGlobal(QPoint(0, 0)), pane->size()), pane->Side());
    OnWindowDestroyed(object);
  };
  // A pane is not entered in m_floating, so ShowToolWindows and LoadDockState pass it by.
  m_allWindows.push_back(object);
  m_windowMenu.push_back(object);
  if (window) *window = object;
  else object->Release();
  return S_OK;
}

HRESULT CPanewardOb::SetEventSink(IWMEventSink* sink) {
  m_sink = com::ComPtr<IWMEventSink>(sink);
  return S_OK;
}

HRESULT CPanewardOb::LoadSkin(BSTR path) {
  // The skin is reloaded in place, so the pointers to m_skin that the windows hold stay valid. The
  // message then makes them look up their pictures again.
  m_skin.Load(TextOf(path));
  for (IWMWindow* window : m_allWindows) {
    HWND frame = nullptr;
    if (SUCCEEDED(window->GetFrameHandle(&frame)))
      sys::SendMessage(frame, ZolmSkinUpdateMessage(), 0, 0);
  }
  // A QPointer turns null when its widget is deleted; those entries are dropped before the rest
  // are messaged.
  std::erase_if(m_dropDowns, [](const QPointer<QWidget>& list) { return list.isNull(); });
  for (const QPointer<QWidget>& list : m_dropDowns) qtwindow::SendToWidget(list.data(), ZolmSkinUpdateMessage(), 0, 0);
  return S_OK;
}

HRESULT CPanewardOb::ShowWindowMenu(int menuButtonId) {
  // With no frame or no listed window there is nothing to show, and that counts as success.
  if (!m_mainFrame || !m_mainFrame->Frame() || m_windowMenu.empty()) return S_OK;
  HMENU menu = sys::CreatePopupMenu();
  // Menu ids are the list index plus 1, which FireWindowEvent undoes for code 6: the window at
  // index 2 has id 3.
  for (std::size_t i = 0; i < m_windowMenu.size(); ++i) {
    // A docked tool window is left out; its id is skipped, not reused.
    if (m_windowMenu[i]->InWindowMenu())
      sys::AppendMenu(menu, sys::MF_STRING, static_cast<sys::UINT_PTR>(i + 1), m_windowMenu[i]->MenuTitle().c_str());
  }
  m_mainFrame->TrackMenu(menu, menuButtonId);
  sys::DestroyMenu(menu);
  return S_OK;
}

HRESULT CPanewardOb::ShowAboutBox(BSTR text) {
  CWMAboutBox box(m_mainFrame ? m_mainFrame->Frame() : nullptr, TextOf(text));
  AboutBoxPresenter()(box);
  return S_OK;
}

HRESULT CPanewardOb::SaveDockState(IStream* stream) {
  CWMMainFrame* frame = m_mainFrame ? m_mainFrame->Frame() : nullptr;
  if (!frame || !frame->InnerFrame() || !stream) return E_FAIL;
  const QByteArray state = frame->InnerFrame()->saveState();
  const auto size = static_cast<std::uint32_t>(state.size());
  // Written byte by byte so that the format does not depend on the machine's byte order: 300 bytes
  // of state give 2C 01 00 00.
  const std::uint8_t length[4] = {static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                                  static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
  ULONG written = 0;
  // A short write counts as failure even when the stream reports success.
  if (FAILED(stream->Write(length, 4, &written)) || written != 4) return E_FAIL;
  if (FAILED(stream->Write(state.constData(), size, &written)) || written != size) return E_FAIL;
  return S_OK;
}

HRESULT CPanewardOb::LoadDockState(IStream* stream) {
  CWMMainFrame* frame = m_mainFrame ? m_mainFrame->Frame() : nullptr;
  if (!frame || !frame->InnerFrame() || !stream) return E_FAIL;
  std::uint8_t length[4];
  ULONG read = 0;
  if (FAILED(stream->Read(length, 4, &read)) || read != 4) return E_FAIL;
  // The top byte is widened to unsigned before the shift, since a value of 128 or more would reach
  // the sign bit of an int.
  const std::uint32_t size = length[0] | (length[1] << 8) | (length[2] << 16) | (static_cast<std::uint32_t>(length[3]) << 24);
  // Tested before the buffer is allocated, so a damaged length cannot ask for gigabytes; exactly
  // 16 MiB is still accepted.
  if (size > kMaxLayoutBytes) return E_FAIL;
  QByteArray state(static_cast<qsizetype>(size), '\0');
  if (FAILED(stream->Read(state.data(), size, &read)) || read != size) return E_FAIL;
  CWMFrame* inner = frame->InnerFrame();
  // Docking must be allowed for the saved places to be taken.
  for (CToolWindowOb* window : m_floating) {
    // Pinned windows keep their ban on docking.
    if (CToolWnd* tool = window->Window(); tool && !tool->Pinned()) tool->setAllowedAreas(Qt::AllDockWidgetAreas);
  }
  // Qt matches saved docks by object name, which CToolWnd builds from the control id. The host
  // must therefore have created its tool windows with the same ids before this call.
  if (!inner->restoreState(state)) return E_FAIL;
  return S_OK;
}

HRESULT CPanewardOb::CreateDropDownMenu(IUnknown** menu, int rightAligned) {
  if (!menu) return E_POINTER;
  *menu = nullptr;
  CWMMainFrame* frame = m_mainFrame ? m_mainFrame->Frame() : nullptr;
  if (!frame || !frame->InnerFrame()) return E_FAIL;
  return com::CallAtBorder([&] {
    auto* list = new CWMDropDownMenu(frame->InnerFrame(), this, &m_skin, rightAligned != 0);
    // Kept as a guarded pointer, only so that LoadSkin can reach the list.
    m_dropDowns.emplace_back(list);
    auto* object = new CDropDownMenuOb(this, list);
    object->AddRef();
    *menu = static_cast<IUnknown*>(static_cast<IWMDropDownMenu*>(object));
    return S_OK;
  });
}

HRESULT CPanewardOb::ShowToolWindows(BOOL show) {
  for (CToolWindowOb* window : m_floating) {
    if (CToolWnd* tool = window->Window()) tool->setVisible(show != 0);
  }
  return S_OK;
}

bool CPanewardOb::FireWindowEvent(int code, long param) {
  // A window-menu choice is settled here and does not reach the sink. With 3 listed windows,
  // parameters 1 to 3 activate one and 4 is passed on.
  if (code == 6 && param >= 1 && static_cast<std::size_t>(param) <= m_windowMenu.size()) {
    m_windowMenu[static_cast<std::size_t>(param - 1)]->Activate();
    return false;
  }
  // The About box is shown first, and the event still goes to the sink afterwards.
  if (code == 6 && param == 8026) ShowAboutBox(nullptr);
  if (!m_sink) return false;
  // The sink may detach itself or release the manager's windows while it runs.
  com::ComPtr<IWMEventSink> sink = m_sink;
  const HRESULT answer = sink->OnWMEvent(code, param);
  // True only for a success other than S_FALSE; without a sink the answer is false.
  return SUCCEEDED(answer) && answer != S_FALSE;
}

void CPanewardOb::OnWindowDestroyed(ListedWindow* window) {
  // The host may release the window, and with it the manager, while it handles the event:
  // both stay until the window has left the lists (the window goes first, the manager last).
  const com::ComPtr<CPanewardOb> self(this);
  const com::ComPtr<IWMWindow> held(window->AsWindow());
  // The window is still listed while the host handles event 4, and leaves the lists only
  // afterwards.
  FireWindowEvent(4, reinterpret_cast<long>(window->AsWindow()));
  ForgetWindow(window);
}

void CPanewardOb::ForgetWindow(ListedWindow* window) {
  Unlink(m_allWindows, window->AsWindow());
  Unlink(m_windowMenu, window);
  // Compared as ListedWindow pointers, because the list holds the derived type.
  std::erase_if(m_floating, [&](CToolWindowOb* tool) { return static_cast<ListedWindow*>(tool) == window; });
}

void CPanewardOb::OnMainFrameDestroyed() {
  // The frame's object is not held here: this also runs when its last Release destroys the
  // frame. It lets go of the frame, so a Release during event 3 does not destroy it again.
  const com::ComPtr<CPanewardOb> self(this);
  // Cleared before event 3 is fired, so a host that creates a new main frame from its handler is
  // not refused.
  CMainFrameOb* frame = std::exchange(m_mainFrame, nullptr);
  if (frame) frame->FrameGone();
  Unlink(m_allWindows, static_cast<IWMWindow*>(frame));
  FireWindowEvent(3, 0);
}

} // namespace windows
