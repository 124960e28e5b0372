#pragma once
// CEKB_View: the 708-pixel-wide lesson window inside the plug-in's page. It holds the part
// set-up panel, the lesson guide, the score window and the on-screen keyboard, with the
// display and set-up buttons over a painted background. The document's lesson notices come
// as posted commands (1027) and go to the four components in a fixed order; the view also
// switches the three display styles (the host's frame follows through the page), offers the
// pop-up menu and runs the keyboard size dialog, to which it relays played notes.
// [UI thread unless said otherwise]

#include "plugins/lesson/CGrade.h"
#include "plugins/lesson/CGuide.h"
#include "plugins/lesson/CPart_Setup.h"
#include "plugins/lesson/LessonEvents.h"
#include "plugins/lesson/ui/CLessonKeyboard.h"
#include "plugins/lesson/ui/CRgnBtn.h"
#include "plugins/lesson/ui/PictureSession.h"
#include "pluginsdk/CBaseView.h"

#include <QMenu>

#include <atomic>
#include <memory>

namespace lesson {

class CEKB_Doc;
class GradeWindow;
class GuideWindow;
class PartSetupWindow;

/// The view's commands.
inline constexpr UINT kCmdStartUp = 1025;
inline constexpr UINT kCmdStartUpPriority = 1026;
inline constexpr UINT kCmdStyleFull = 1020;
inline constexpr UINT kCmdStyleKeyboard = 1021;
inline constexpr UINT kCmdStyleControls = 1022;
inline constexpr UINT kCmdSetup = 1023;
inline constexpr UINT kCmdDisplayButton = 1032;
inline constexpr UINT kCmdSetupButton = 1033;

/// Display styles.
inline constexpr int kStyleFull = 0;
inline constexpr int kStyleControls = 1;
inline constexpr int kStyleKeyboard = 2;

/// The window size of a display style; other styles leave the outputs unchanged.
void SizeForDisplay(int style, int* width, int* height);

class CEKB_View final : public pluginsdk::CBaseView, public LessonView {
public:
  /// Creates the view and its components and runs the initial update (see IsCreated).
  explicit CEKB_View(QWidget* parent);
  /// Frees the blocks of notices still queued and leaves the document.
  ~CEKB_View() override;

  /// False when a picture or a component could not be made (the page then fails).
  bool IsCreated() const { return m_created; }

  // ---- LessonView -----------------------------------------------------------------------
  void PostNotice(int code, const tagMPMSG& message) override;
  /// [MIDI input thread]
  void PassNoteToDialog(const tagMPEVENT& event) override;
  CGuide& Guide() override { return m_guide; }
  CGrade& Grade() override { return m_grade; }
  LessonKeyboard* Keyboard() override { return m_keyboard.get(); }

  /// Steps 1 and 3 use the full background. TRUE.
  BOOL SetBackground(int steps);
  /// Shows the parts of the current style; with `resizeFrame` the page resizes the host's
  /// frame to it.
  void Relayout(BOOL resizeFrame);
  /// Carries out a command of the menu, the buttons or the start-up.
  void OnCommand(UINT command);
  /// Gives the menu's items the state they show (before it opens).
  void UpdateMenu();
  /// Whether a notice reaches the components.
  bool NoticeFilter(int code, const tagMPMSG& message);

  QMenu& Menu() { return m_menu; }
  CRgnClickButton& DisplayButton() { return m_displayButton; }
  CRgnClickButton& SetupButton() { return m_setupButton; }
  CPart_Setup& PartSetup() { return m_partSetup; }
  CLessonKeyboard& KeyboardWindow() { return *m_keyboard; }

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  bool Create();
  void InitialUpdate();
  void HandleNotice(int code, const tagMPMSG& message);
  void UpdateViewButtons(int code);
  void SetStyle(int style);
  void RunSetupDialog();
  QAction* ActionOf(UINT command) const;
  bool Connected() const;
  bool Playing() const;

  CEKB_Doc* m_doc = nullptr;
  CPlayerAccess* m_access = nullptr;
  sys::HWND m_handle = nullptr;
  PictureSession m_session;
  CRgnClickButton m_displayButton;
  CRgnClickButton m_setupButton;
  QMenu m_menu;
  CPart_Setup m_partSetup;
  CGuide m_guide;
  CGrade m_grade;
  std::unique_ptr<CLessonKeyboard> m_keyboard;
  std::unique_ptr<PartSetupWindow> m_partSetupWindow;
  std::unique_ptr<GuideWindow> m_guideWindow;
  std::unique_ptr<GradeWindow> m_gradeWindow;
  std::atomic<sys::HWND> m_sizeDialog{nullptr};
  pictures::CPngImage* m_background = nullptr;
  pictures::CPngImage m_backgroundPicture;
  pictures::CPngImage m_labels[3];
  bool m_created = false;
  bool m_destroying = false;
};

} // namespace lesson
