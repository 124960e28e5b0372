#pragma once
// CVersepaneView: the lyric page inside the plug-in's property page. It draws one page of the
// document's layout with chord names above the syllables, each syllable in its voice part's
// colour until the song reaches it and in the wipe colour after; it turns pages as the song
// moves, shows the song information page for a while after loading, the no-data message when
// the song has no lyrics, a popup menu for the text size and guitar view, and in guitar view
// the key, capo and play panels.
//
// Drawing: the window's picture is kept in an image of the client size. A full redraw
// composes the whole picture (frame, then text); a tick composes only the text area, or on a
// plain tick draws just the items the wipe reached since the last one; each then repaints only
// what changed. The document's notices (1025 to 1030) arrive through a registered message
// target and are handled on the UI thread. [UI thread]

#include "plugins/lyrics/CVersepaneDocument.h"
#include "plugins/lyrics/ui/QtTextSystem.h"
#include "plugins/lyrics/ui/VersepaneResources.h"
#include "pluginsdk/CBaseView.h"
#include "shared/timers/WidgetTimer.h"

#include <QImage>

class QMenu;

#include <array>
#include <memory>
#include <vector>

namespace lyrics {

class CKeyPanel;
class CCapoPanel;
class CPlayPanel;
class CRepeatButton;
class CSwBtn;
class ViewNoticeTarget;
struct LAYOUTITEM;

class CVersepaneView final : public pluginsdk::CBaseView, public IVersepaneViewRepaint {
 public:
  /// Loads the frame pictures and creates the panels; throws std::runtime_error when a
  /// picture is missing (the page then fails to activate).
  explicit CVersepaneView(QWidget* parent);
  ~CVersepaneView() override;

  /// The document's song is read and laid out, the information page started. Runs once, when
  /// the view is first shown (the page has sized it then).
  void OnInitialUpdate();
  /// Handles a notice of the document (1025 to 1030).
  void OnNotice(UINT message, WPARAM wParam);
  /// The popup menu's commands (32770 to 32773).
  void OnCommand(UINT id);
  /// The popup menu: the text sizes (the current one marked) and the guitar view (checked
  /// when on), each action named by its command id.
  void FillPopupMenu(QMenu& menu);
  void SetDataValid(bool valid);
  void ShowControls();
  void RedrawPanels();
  /// The high/low switch and the arrows (capo up, capo down, play up, play down).
  CSwBtn* Switch() const { return m_switch; }
  CRepeatButton* Arrow(int index) const { return m_arrows[static_cast<std::size_t>(index)]; }
  void InvalidateView() override;

  /// Replaces the timer that ends the information page (tests drive a manual clock).
  void SetInfoTimer(std::unique_ptr<timers::WidgetTimer> timer);

  bool DataValid() const { return m_dataValid; }
  bool InfoVisible() const { return m_infoVisible; }
  CVersepaneDocument* Document() const { return m_doc; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  enum class Compose { Full, TextArea };
  void Redraw(Compose what);
  void DrawFrame(QPainter& painter, const QRect& layout) const;
  void DrawLyricPage(QPainter& painter);
  void DrawItem(QPainter& painter, const LAYOUTITEM& item, bool wiped) const;
  void DrawNoData(QPainter& painter) const;
  void DrawSongInfoPage(QPainter& painter) const;
  void WipeStep();
  void OnTick();
  void StartInfoPage();
  void HideInfoPage();
  bool IsReached(const LAYOUTITEM& item) const;
  QRect LayoutRect() const;
  QRect TextArea() const;
  QRect ItemRect(const LAYOUTITEM& item, int rowHeight) const;
  int TextWidth() const;
  void CreateControlBar();
  void UpdateSwitchState();
  void UpdateEnableStates();
  void OnArrow(int id, int step, bool release);

  PictureSession m_session;
  CVersepaneDocument* m_doc = nullptr;
  QtTextSystem m_text;
  std::array<QImage, 35> m_pieces;  ///< the frame pictures by id - 3039
  QImage m_picture;  ///< what the window shows
  std::shared_ptr<ViewNoticeTarget> m_target;
  sys::HWND m_window = nullptr;
  std::unique_ptr<timers::WidgetTimer> m_infoTimer;  ///< ends the song information page
  CKeyPanel* m_keyPanel = nullptr;
  CCapoPanel* m_capoPanel = nullptr;
  CPlayPanel* m_playPanel = nullptr;
  CSwBtn* m_switch = nullptr;
  std::array<CRepeatButton*, 4> m_arrows{};  ///< capo up, capo down, play up, play down
  bool m_initialised = false;
  bool m_dataValid = true;
  bool m_infoVisible = false;
  std::size_t m_nextItem = 0;
  bool m_halfTurnDrawn = false;
};

} // namespace lyrics
