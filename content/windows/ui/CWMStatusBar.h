#pragma once
// The status bar along the main frame's bottom border: the busy indicator the host fills to a
// percentage, the status panel with its lock and online indicators and status text, and the
// size grip picture. Display only: it takes no mouse input. [UI thread]

#include "content/windows/skin/CWMSkin.h"
#include "content/windows/ui/CWMButton.h"

namespace windows {

class CWMBusyIndicator final : public QWidget {
 public:
  CWMBusyIndicator(QWidget* parent, const CWMSkin* skin);
  /// Non-zero shows the indicator, 0 hides it; repaints.
  void SetBusy(int percent);
  int Percent() const { return m_percent; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  const CWMSkin* m_skin;
  int m_percent = 0;
};

class CWMWebStatus final : public QWidget {
 public:
  CWMWebStatus(QWidget* parent, const CWMSkin* skin);
  /// Indicator 1 lock, 2 online (on: state 1, off: state 2); 3 the status text (repainted only
  /// when it changed); others nothing.
  void SetStatus(int indicator, bool on, const std::string& text);
  void SkinUpdated();
  CWMTabButton* LockButton() const { return m_lock; }
  CWMTabButton* OnlineButton() const { return m_online; }
  int TextRepaints() const { return m_textRepaints; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void LayOut();

  const CWMSkin* m_skin;
  std::string m_text;
  CWMTabButton* m_lock;
  CWMTabButton* m_online;
  int m_textRepaints = 0;
};

class CWMStatusBar final : public QWidget {
 public:
  CWMStatusBar(QWidget* parent, const CWMSkin* skin);
  CWMBusyIndicator* Busy() const { return m_busy; }
  CWMWebStatus* Panel() const { return m_panel; }
  void SkinUpdated();

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  const CWMSkin* m_skin;
  ImageRef m_backdrop;
  CWMBusyIndicator* m_busy;
  CWMWebStatus* m_panel;
};

} // namespace windows
