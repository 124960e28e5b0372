#include "plugins/synthhost/ui/CVstiFrame.h"

#include "platform/com/ComPtr.h"
#include "platform/com/PropertyPage.h"
#include "platform/vst2/Vst2Types.h"
#include "plugins/synthhost/CSynthTable.h"
#include "pluginsdk/pages/KeyMessage.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimerEvent>

#include <utility>

namespace synthhost {
namespace {

constexpr QSize kVstiFrameDefaultSize(400, 300);

NativeWindowOf& Finder() {
  static NativeWindowOf find;
  return find;
}

std::uintptr_t NativeWindow(QWidget& widget) {
  if (Finder()) return Finder()(widget);
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
  return static_cast<std::uintptr_t>(widget.winId());
}

intptr_t Dispatch(vst2::AEffect* effect, std::int32_t opcode, void* ptr = nullptr) {
  return effect->dispatcher(effect, opcode, 0, 0, ptr, 0.0f);
}

} // namespace

NativeWindowOf SetNativeWindowOf(NativeWindowOf find) { return std::exchange(Finder(), std::move(find)); }

CVstiView::CVstiView(QWidget* frame, CSynthTable& entry, IUnknown* pageSite)
    : QWidget(frame), m_pageSite(pageSite) {
  setObjectName(QStringLiteral("5003"));
  setAttribute(Qt::WA_NativeWindow);
  setFocusPolicy(Qt::StrongFocus);
  installEventFilter(this);
  vst2::AEffect* effect = entry.IsLoadedVst() ? entry.Vst().effect : nullptr;
  if (!effect) return;
  const std::uintptr_t window = NativeWindow(*this);
  if (!window) return;
  Dispatch(effect, vst2::effEditOpen, reinterpret_cast<void*>(window));
  Dispatch(effect, vst2::effEditTop);
  m_effect = effect;
  m_idle.start(kEditorIdleMs, this);
}

CVstiView::~CVstiView() {
  m_idle.stop();
  if (vst2::AEffect* effect = std::exchange(m_effect, nullptr)) Dispatch(effect, vst2::effEditClose);
}

void CVstiView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == m_idle.timerId() && m_effect)
    Dispatch(m_effect, vst2::effEditIdle);
  else
    QWidget::timerEvent(event);
}

bool CVstiView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == this && m_pageSite &&
      (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    com::ComPtr<IPropertyPageSite> site;
    if (SUCCEEDED(m_pageSite->QueryInterface(IID_IPropertyPageSite, site.PutVoid())) && site) {
      // Only the key's own down or up message, then the normal handling.
      MSG key = pluginpages::MessagesOf(*static_cast<QKeyEvent*>(event),
                                     reinterpret_cast<HWND>(this)).messages[0];
      site->TranslateAccelerator(&key);
    }
  }
  return QWidget::eventFilter(watched, event);
}

CVstiFrame::CVstiFrame(CSynthTable& entry, IUnknown* pageSite)
    : EditorFrame(entry), m_view(nullptr) {
  QSize size = kVstiFrameDefaultSize;
  if (vst2::AEffect* effect = entry.IsLoadedVst() ? entry.Vst().effect : nullptr) {
    vst2::ERect* rect = nullptr;
    if (Dispatch(effect, vst2::effEditGetRect, &rect) && rect)
      size = QSize(rect->right - rect->left, rect->bottom - rect->top);
  }
  resize(size);
  m_view = new CVstiView(this, entry, pageSite);
  m_view->resize(size);
}

CVstiFrame* CVstiFrame::Open(CSynthTable& entry, IUnknown* pageSite) {
  return new CVstiFrame(entry, pageSite);
}

} // namespace synthhost
