#pragma once
// The reporter's one window: 600 x 480 pixels, centred on the primary screen, not resizable,
// no menu, tool bar or status bar; the view fills it. Closing it releases the page proxy
// first, so that its threads have ended before the window goes. [UI thread]

#include <QMainWindow>

namespace courier {

class zolm_courierView;

class CMainFrame final : public QMainWindow {
 public:
  static constexpr int kWidth = 600;
  static constexpr int kHeight = 480;

  CMainFrame();
  void SetView(zolm_courierView* view);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  zolm_courierView* m_view = nullptr;
};

} // namespace courier
