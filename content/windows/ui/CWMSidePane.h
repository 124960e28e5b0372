#pragma once
// A pane of a side bar: a captioned window stacked in the bar, with the host's content dialog
// under its caption and a roll-up button that reduces it to the caption. [UI thread]

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMButton.h"
#include "content/windows/ui/SkinPainting.h"
#include "content/windows/ui/WindowEvents.h"

#include <functional>

namespace windows {

class CSideBar;

class CWMSidePane final : public QWidget {
 public:
  CWMSidePane(CSideBar* bar, WindowEvents* events, const CWMSkin* skin, const std::string& title, int height);
  ~CWMSidePane() override;

  /// Called once, from the destructor (the manager fires event 4 and unlinks the pane).
  std::function<void()> onDestroyed;
  long eventParam = 0;

  QWidget* Content() const { return m_content; }
  CWMImageButton* RollUpButton() const { return m_rollUp; }
  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& title);
  bool RolledUp() const { return m_rolledUp; }
  int Side() const;
  /// 1 rolls up to the caption, 2 unrolls.
  void RollUp();
  void Unroll();
  /// Sets the pane height so that the content gets `cy`.
  void SetClientHeight(int cy);
  void SkinUpdated();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  CSideBar* Bar() const;

  WindowEvents* m_events;
  const CWMSkin* m_skin;
  std::string m_title;
  FrameMetrics m_metrics{};
  CWMFramePainter m_painter;
  CWMTextStyle m_textStyle;
  QWidget* m_content;
  CWMImageButton* m_rollUp;
  bool m_rolledUp = false;
  int m_fullHeight = 0;
};

} // namespace windows
