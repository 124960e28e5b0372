/*
 * Stands between a player and the control's window. MPConnect takes references to the player's
 * interfaces and subscribes for its notices, the getters and setters go through m_pParams, and
 * MPNotify passes changes on as posted messages. A null m_pParams means not connected: getters
 * then answer with defaults and setters with FALSE. SetSite makes and removes the window, while
 * m_state outlives it and sizes the next one.
 */
#include "controls/tempo/CPacedialCtrl.h"

#include "controls/host/ControlSafety.h"
#include "controls/tempo/PacedialIds.h"
#include "platform/com/InterfaceFields.h"
#include "platform/com/SinkConnection.h"
#include "platform/qtwindow/WindowHandle.h"
#include "shared/pictures/GdiPlusSession.h"

#include <QApplication>

namespace tempo {

namespace {

/// The wait cursor for the time of a player write.
class WaitCursor {
 public:
  // Qt stacks override cursors, so this push needs exactly one pop. The destructor gives it on
  // early returns too, such as the locked case in SetTranspose.
  WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

/// The playback speed parameter: percent and flag word.
struct PlaySpeed {
  // The player reads and writes this struct as one raw block of sizeof speed bytes, so the order
  // and types of the fields must stay.
  DWORD percent = kSpeedDefault;
  DWORD flags = 0;
};

} // namespace

CPacedialCtrl::CPacedialCtrl() { pictures::StartGdiPlus(); }

// Disconnecting first ends the subscription before the window goes, and the picture session closes
// last because the window's buttons draw in it.
CPacedialCtrl::~CPacedialCtrl() {
  MPDisconnect();
  DestroyWindow();
  pictures::StopGdiPlus();
}

HRESULT CPacedialCtrl::MPConnect(IUnknown* player, IMPAsyncOutput*, _MPINITIALISE_MODE mode, DWORD, DWORD*) {
  // This check comes before MPDisconnect, so a refused call leaves an existing connection as it
  // was.
  if (!(mode & MPMODE_PLAY) || !player) return E_FAIL;
  MPDisconnect();
  m_pPlayer = player;
  m_pPlayer->AddRef();
  // The cookie reaches m_dwNotifyCookie only after the whole chain succeeds. On a failure the
  // member is still 0, so MPDisconnect releases what was taken without unadvising.
  DWORD cookie = 0;
  if (FAILED(com::QueryInto(player, m_pParams)) || FAILED(com::QueryInto(player, m_pPorts)) ||
      FAILED(com::AdviseSink(player, IMPNotificationSink::kIid, static_cast<IMPNotificationSink*>(this), &cookie))) {
    MPDisconnect();
    return E_FAIL;
  }
  m_dwNotifyCookie = cookie;
  return S_OK;
}

HRESULT CPacedialCtrl::MPDisconnect() {
  com::ReleaseAndClear(m_pParams);
  com::ReleaseAndClear(m_pPorts);
  // Unadvising needs the player, so m_pPlayer is released after it. A cookie of 0 means no
  // subscription, which lets MPConnect call this on a fresh control.
  if (m_dwNotifyCookie && m_pPlayer) com::UnadviseSink(m_pPlayer, IMPNotificationSink::kIid, m_dwNotifyCookie);
  m_dwNotifyCookie = 0;
  com::ReleaseAndClear(m_pPlayer);
  return S_OK;
}

HRESULT CPacedialCtrl::MPNotify(tagMPMSG* message) {
  if (!message) return S_OK;
  // This runs on the player's thread, so it reads the atomic handle once and leaves m_window,
  // which belongs to the UI thread, alone.
  const sys::HWND window = m_windowHandle.load();
  if (message->guidType == MPMSG_PLAY_TEMPO_CHANGED) sys::PostMessage(window, WM_PACE_SPEED_CHANGED, 0, 0);
  if (message->guidType == MPMSG_TRANSPOSE_CHANGED) sys::PostMessage(window, WM_PACE_TRANSPOSE_CHANGED, 0, 0);
  return S_OK;
}

HRESULT CPacedialCtrl::Connect(INerbSink*) { return S_OK; }

HRESULT CPacedialCtrl::GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled) {
  return pagehost::ReportSafetyOptions(pagehost::kSafeForAll, supported, enabled);
}

HRESULT CPacedialCtrl::SetInterfaceSafetyOptions(REFIID, DWORD, DWORD) { return S_OK; }

HRESULT CPacedialCtrl::SetSite(const pagehost::PageControlSite* site) {
  // The old window goes before the site is looked at, so a null site detaches the control and a
  // site without a parent leaves it with no window.
  DestroyWindow();
  if (!site) return S_OK;
  if (!site->parent) return E_INVALIDARG;
  m_window = new PacedialWidget(site->parent, *this);
  m_window->resize(m_state.extent);
  m_windowHandle.store(qtwindow::HandleOf(m_window));
  m_window->show();
  return S_OK;
}

QWidget* CPacedialCtrl::GetWidget() { return m_window; }

HRESULT CPacedialCtrl::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  *classId = kClsidPacedial;
  return S_OK;
}

HRESULT CPacedialCtrl::IsDirty() { return m_dirty ? S_OK : S_FALSE; }

HRESULT CPacedialCtrl::Load(IStream* stream) {
  // Reading into a copy keeps m_state whole when the stream fails halfway.
  StockState read = m_state;
  if (const HRESULT hr = ReadStockState(stream, 1, read); FAILED(hr)) return hr;
  // Only a different extent makes the control dirty, and a flag set by an earlier load is kept
  // until a save clears it.
  m_dirty = m_dirty || read.extent != m_state.extent;
  m_state = read;
  if (m_window) m_window->resize(m_state.extent);
  return S_OK;
}

HRESULT CPacedialCtrl::Save(IStream* stream, BOOL clearDirty) {
  if (const HRESULT hr = WriteStockState(stream, m_state); FAILED(hr)) return hr;
  if (clearDirty) m_dirty = false;
  return S_OK;
}

HRESULT CPacedialCtrl::GetSizeMax(ULONGLONG* size) {
  if (!size) return E_POINTER;
  *size = kStockStateBytes;
  return S_OK;
}

void CPacedialCtrl::DestroyWindow() {
  // The handle dies with the window, so a notice posted meanwhile goes nowhere.
  m_windowHandle.store(nullptr);
  // The QPointer is null once the window is gone, also when its Qt parent deleted it, and deleting
  // null does nothing.
  delete m_window.data();
}

int CPacedialCtrl::GetTranspose() {
  LONG semitones = 0;
  if (!m_pParams || FAILED(m_pParams->MPGetParameter(MPPARAM_TRANSPOSE, 0, nullptr, sizeof semitones, &semitones)))
    return 0;
  return semitones;
}

BOOL CPacedialCtrl::SetTranspose(int semitones) {
  if (!m_pParams) return FALSE;
  WaitCursor wait;
  // The lock is a parameter the player may not know: a failed read counts as unlocked.
  DWORD locked = 0;
  if (FAILED(m_pParams->MPGetParameter(MPPARAM_UNANSWERED_3, 0, nullptr, sizeof locked, &locked))) locked = 0;
  if (locked) return FALSE;
  const LONG value = semitones;
  return SUCCEEDED(m_pParams->MPSetParameter(MPPARAM_TRANSPOSE, 0, sizeof value, &value)) ? TRUE : FALSE;
}

int CPacedialCtrl::GetPlaySpeed(DWORD* flag) {
  PlaySpeed speed;
  // A failed read may have filled part of the struct, so both fields go back to their defaults,
  // 100 percent and flags 0.
  if (!m_pParams || FAILED(m_pParams->MPGetParameter(MPPARAM_PLAY_TEMPO, 0, nullptr, sizeof speed, &speed)))
    speed = PlaySpeed{};
  if (flag) *flag = speed.flags;
  return static_cast<int>(speed.percent);
}

BOOL CPacedialCtrl::SetPlaySpeed(int percent) {
  if (!m_pParams) return FALSE;
  const PlaySpeed speed{static_cast<DWORD>(percent), 0};
  return SUCCEEDED(m_pParams->MPSetParameter(MPPARAM_PLAY_TEMPO, 0, sizeof speed, &speed)) ? TRUE : FALSE;
}

} // namespace tempo
