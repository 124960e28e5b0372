#pragma once
// CPacedialCtrl: the tempo and transpose page control. The page's host connects it to the
// song's player as a client (IMPInitialise); it writes the master transposition and the
// playback speed through the player's parameters and refills its boxes when the player
// announces a change (IMPNotificationSink, on the player's thread, only posts to the window).
// The page manager recognises it by ITransport. The container gives it a site, under which it
// shows its window (IPageControl). It has no scripting members; its persisted state is the
// version 1.0 and the stock state (IPersistStream, StockState.h). [UI thread unless said]

#include "controls/host/PageControl.h"
#include "controls/host/PageControlInterfaces.h"
#include "controls/tempo/PacedialWidget.h"
#include "controls/tempo/StockState.h"
#include "platform/com/ComObject.h"
#include "platform/com/ObjectSafety.h"
#include "platform/sys/MessageTarget.h"
#include "player/PlayerInterfaces.h"

#include <QPointer>

#include <atomic>

namespace tempo {

class CPacedialCtrl final
    : public com::ComObject<IMPInitialise, IMPNotificationSink, ITransport, IObjectSafety, IPageControl,
                            IPersistStream>,
      public PacedialPlayer {
 public:
  /// Opens the picture session that the window's buttons draw in.
  CPacedialCtrl();

  // IMPInitialise
  /// E_FAIL without bit 0 of `mode`; keeps the player, its IMPParameters and IMPPorts and
  /// advises the notification sink; any failure disconnects and gives E_FAIL.
  HRESULT MPConnect(IUnknown* player, IMPAsyncOutput* async, _MPINITIALISE_MODE mode, DWORD timeContext,
                    DWORD* queueFlags) override;
  /// Releases what MPConnect kept and unadvises. S_OK.
  HRESULT MPDisconnect() override;

  // IMPNotificationSink
  /// Posts 1045 for a speed change, 1044 for a transposition change. S_OK. [player thread]
  HRESULT MPNotify(tagMPMSG* message) override;

  // ITransport
  /// Keeps nothing. S_OK.
  HRESULT Connect(INerbSink* sink) override;

  // IObjectSafety: safe for every caller and all data; both out values are written.
  HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
  HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;

  // IPageControl
  HRESULT SetSite(const pagehost::PageControlSite* site) override;
  QWidget* GetWidget() override;

  // IPersistStream
  HRESULT GetClassID(CLSID* classId) override;
  /// S_OK when a loaded state changed the control since it was last saved.
  HRESULT IsDirty() override;
  /// Reads a state of version 1.x: its extent sizes the window. E_FAIL for another state.
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT GetSizeMax(ULONGLONG* size) override;

  // PacedialPlayer
  int GetTranspose() override;
  BOOL SetTranspose(int semitones) override;
  int GetPlaySpeed(DWORD* flag) override;
  BOOL SetPlaySpeed(int percent) override;

  bool Connected() const { return m_pParams != nullptr; }

 private:
  ~CPacedialCtrl() override;
  void DestroyWindow();

  IUnknown* m_pPlayer = nullptr;
  IMPParameters* m_pParams = nullptr;
  IMPPorts* m_pPorts = nullptr;
  DWORD m_dwNotifyCookie = 0;
  StockState m_state{0x00010000, PacedialWidget::kNaturalSize};
  bool m_dirty = false;
  QPointer<PacedialWidget> m_window;
  /// The window's handle, read by MPNotify on the player's thread.
  std::atomic<sys::HWND> m_windowHandle{nullptr};
};

} // namespace tempo
