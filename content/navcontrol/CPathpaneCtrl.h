#pragma once
// CPathpaneCtrl: the navigation control's window: the tab control with its three pages, the
// status line at the bottom, the image list and the navigator. Created under its host's window
// only once a navigation manager is registered (otherwise it stays an empty window for its
// whole life); it connects the navigator on its first paint, answers the package library's
// messages 0x3400 (Index list) and 0x3401 (groups) and saves the navigator's state when it
// goes. [UI thread]

#include "content/navcontrol/CPathpaneNavigator.h"
#include "content/navcontrol/IStatusDisplay.h"
#include "content/navcontrol/PathpaneImageList.h"
#include "controls/transport/CBaseCtrl.h"

#include <QFont>

#include <memory>

namespace navcontrol {

class CPaneTabCtrl;
class CStatusLine;

/// The package library's update messages that the control answers.
inline constexpr unsigned kIndexChangedMessage = 0x3400;
inline constexpr unsigned kGroupsChangedMessage = 0x3401;

class CPathpaneCtrl final : public transport::CBaseCtrl, public IStatusDisplay {
 public:
  CPathpaneCtrl(QWidget* parent, PathpaneServices services);
  /// Saves the navigator's state and releases the tree (when the control has one).
  ~CPathpaneCtrl() override;

  HRESULT GetClassID(CLSID* classId) override;
  UINT GetUserTypeNameID() override { return 1; }
  DWORD GetMiscStatus() override;

  void SetProgress(int position) override;
  void ShowStatus() override;
  void HideStatus() override;
  void SetStatusText(const QString& text) override;
  /// The Search page's range: 0..count with position 0, repainted; nothing while hidden.
  void SetProgressRange(int count);

  /// Connects the navigator once (the first paint calls it).
  void ConnectOnce();

  /// False for a control created before a navigation manager was registered.
  bool HasContent() const { return m_tabs != nullptr; }
  bool IsStatusVisible() const { return m_statusVisible; }
  bool IsModified() const { return m_modified; }
  void SetModified() { m_modified = true; }

  CPathpaneNavigator& Navigator() { return m_navigator; }
  PathpaneImageList& Images() { return m_images; }
  CPaneTabCtrl* Tabs() const { return m_tabs; }
  CStatusLine* StatusLine() const { return m_status; }
  /// Makes the views show a replaced image-list entry.
  void RefreshImages();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  /// The module's picture session, open while the control lives (before its image list).
  struct PictureSession {
    PictureSession();
    ~PictureSession();
    PictureSession(const PictureSession&) = delete;
    PictureSession& operator=(const PictureSession&) = delete;
  };

  void Layout();

  PictureSession m_pictureSession;
  QFont m_font;
  CStatusLine* m_status = nullptr;
  CPaneTabCtrl* m_tabs = nullptr;
  PathpaneImageList m_images;
  CPathpaneNavigator m_navigator;
  bool m_statusVisible = false;
  bool m_connected = false;
  bool m_connectPending = false;
  bool m_modified = false;
};

} // namespace navcontrol
