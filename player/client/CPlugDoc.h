#pragma once
// CPlugDoc: the player client document of the program's own editing windows. It keeps the
// player's device interface, follows one track and block while the song changes (a moved
// block is followed to its new place, a deleted track clears both), and offers its views a few
// operations that it carries out with private window messages 1125 to 1128.

#include "player/client/COMPSDoc.h"

#include <string_view>

namespace pluginclients {

/// A view's frame status bar, for the status text operation.
class IStatusBarHost {
 public:
  virtual ~IStatusBarHost() = default;
  /// Sets the text of pane `pane` and repaints it; false when the pane does not exist.
  virtual bool SetPaneText(int pane, std::string_view text) = 0;
};

/// What a view offers beyond IClientView: the status bar of its frame, when it has one.
class IFramedView : public IClientView {
 public:
  /// The status bar of the view's parent frame, or null. [UI thread]
  virtual IStatusBarHost* FrameStatusBar() = 0;
};

class CPlugDoc : public COMPSDoc {
  DECLARE_DYNCREATE(CPlugDoc)

 public:
  CPlugDoc() = default;
  ~CPlugDoc() override;

  /// The followed track and block (0: none).
  void Follow(DWORD track, DWORD block) {
    m_followedTrack = track;
    m_followedBlock = block;
  }
  DWORD FollowedTrack() const { return m_followedTrack; }
  DWORD FollowedBlock() const { return m_followedBlock; }

  /// The default delivery, then the follow rule for changes of the followed track.
  void OnPlayerNotify(tagMPMSG* msg) override;
  /// The base's interfaces, then the kept IHostDevices.
  HRESULT QueryHostInterface(REFIID iid, void** object) override;
  /// Sets the queue flags to 0 and keeps the player's IHostDevices (null when it has none).
  HRESULT OnConnect(IUnknown* player, DWORD mode, DWORD timeContext, DWORD* queueFlags) override;
  void OnDisconnect() override;

  /// Sends 1127 (wParam, lParam a LONG* set to -1) to the views in order until one leaves a
  /// value of 0 or more; that value, or -1. [UI thread]
  virtual LONG QueryA(WPARAM wParam);
  /// The same with 1128.
  virtual LONG QueryB(WPARAM wParam);
  /// A hook for subclasses; 0.
  virtual int Hook() { return 0; }
  /// Tells the views of `value` as an internal view message (MPMSG_VIEW_INTERNAL); 1.
  virtual int ViewSignal(BYTE value);
  /// Sets the pane text in the first view frame that has a status bar; false when none has.
  virtual bool StatusText(int pane, std::string_view text);
  /// Sends 1125 (wParam 0, lParam the byte) to every view.
  virtual void ViewNotification(BYTE value);
  /// Sends 1126 (wParam c, lParam b << 16 | (a & 0xFFFF)) to every view.
  virtual void ViewPosition(int a, int b, BYTE c);

 private:
  LONG Query(UINT message, WPARAM wParam);
  void SendToViews(UINT message, WPARAM wParam, LPARAM lParam);

  IHostDevices* m_devices = nullptr;
  DWORD m_followedTrack = 0;
  DWORD m_followedBlock = 0;
};

} // namespace pluginclients
