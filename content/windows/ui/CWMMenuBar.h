#pragma once
// The menu bar in the main frame's top border and the tab bar under it: ordered rows of
// skinned buttons over the backdrop of the "mainframe" picture. A menu button fires window
// event 0 when pressed; the host answers with TrackMenu, whose choice comes back as event 6.
// A tab fires event 11 and becomes the selected one. [UI thread]

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMButton.h"
#include "content/windows/ui/WindowEvents.h"

#include "platform/sys/Menu.h"

#include <vector>

namespace windows {

class CWMMenuBar : public QWidget {
 public:
  CWMMenuBar(QWidget* parent, WindowEvents* events, const CWMSkin* skin);

  /// Inserts a button before `position` (0 <= position < count), else at the end.
  void AddMenu(const std::string& text, int id, int position);
  /// Addressed by position (by 1) or id (by 2); false when nothing matches.
  bool RemoveMenu(int key, int by);
  bool SetMenuText(const std::string& text, int key, int by);
  bool SetMenuState(int state, int key, int by);
  int Count() const { return static_cast<int>(m_buttons.size()); }
  CWMImageButton* Button(int index) const { return m_buttons[static_cast<std::size_t>(index)]; }
  /// Shows `menu` under the button with `id` and fires event 6 with a chosen command; nothing
  /// when no button has the id.
  void TrackMenu(sys::HMENU menu, int id);
  /// Re-reads the backdrop picture and repaints.
  virtual void SkinUpdated();
  /// Places the buttons.
  virtual void LayOut();

 protected:
  int Find(int key, int by) const;
  virtual CWMImageButton* MakeButton(const std::string& text, int id, bool rightAligned);
  virtual void OnClick(int id);
  void Insert(CWMImageButton* button, int position);

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent*) override;

  WindowEvents* m_events;
  const CWMSkin* m_skin;
  ImageRef m_backdrop;
  std::vector<CWMImageButton*> m_buttons;
};

class CWMTabBar final : public CWMMenuBar {
 public:
  CWMTabBar(QWidget* parent, WindowEvents* events, const CWMSkin* skin);

  void AddTab(const std::string& text, int id, bool rightAligned, int position);
  /// Fires event 11 first, then makes the tab with `id` (if any) the only one in state 2.
  void SelectTab(int id);
  int SelectedId() const { return m_selected; }
  /// The tabs' total width (part of the main frame's minimum width).
  int TabsWidth() const;
  void LayOut() override;

 protected:
  CWMImageButton* MakeButton(const std::string& text, int id, bool rightAligned) override;
  void OnClick(int id) override { SelectTab(id); }
  void paintEvent(QPaintEvent*) override;

 private:
  int m_selected = 0;
};

} // namespace windows
