#pragma once
// CModalDlgCheck: the modal-window watch. Qt's own modality keeps the program's other windows
// from taking input while a modal dialog is up; what it does not do is move the floating tool
// bars out of the way. Every 100 ms this watch on the user-interface thread looks for an
// active modal dialog: while one is up, the registered floating bars that are visible are
// hidden; once it is gone, the bars it hid come back without taking the focus. A bar the user
// had closed stays closed.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace app {

class CModalDlgCheck final : public QObject {
 public:
  CModalDlgCheck();
  ~CModalDlgCheck() override;

  /// Starts and stops the watch. [UI thread]
  void Start();
  void RequestStop();
  /// Adds or removes a floating bar. [UI thread]
  void AddToolBar(QWidget* bar);
  void RemoveToolBar(QWidget* bar);
  /// The modal dialog the watch saw last, or null. [UI thread]
  QWidget* ModalWindow() const { return m_modal; }
  bool IsModalDialogUp() const { return m_modal != nullptr; }
  /// One look (the timer's work). [UI thread]
  void Check();

 protected:
  void timerEvent(QTimerEvent* event) override;

 private:
  struct Entry {
    QPointer<QWidget> bar;
    bool hiddenByWatcher = false;
  };
  std::vector<Entry> m_bars;
  QPointer<QWidget> m_modal;
  int m_timer = 0;
};

} // namespace app
