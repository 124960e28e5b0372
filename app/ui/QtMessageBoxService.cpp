/*
 * Shows a message-box request as a modal QMessageBox and translates the button pressed back into
 * the request's answer code. The thread of the call decides whether the box runs directly, is
 * posted, or is posted and waited for.
 */
#include "app/ui/QtMessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace app {

namespace {

int ShowOnThisThread(const sys::MessageBoxRequest& r) {
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(r.caption));
  box.setText(QString::fromStdString(r.text));
  switch (r.type & sys::MB_ICONMASK) {
    case sys::MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case sys::MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case sys::MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case sys::MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  struct Button {
    QMessageBox::StandardButton qt;
    int answer;
  };
  std::vector<Button> buttons;
  switch (r.type & sys::MB_TYPEMASK) {
    case sys::MB_OKCANCEL: buttons = {{QMessageBox::Ok, sys::IDOK}, {QMessageBox::Cancel, sys::IDCANCEL}}; break;
    case sys::MB_YESNOCANCEL:
      buttons = {{QMessageBox::Yes, sys::IDYES}, {QMessageBox::No, sys::IDNO}, {QMessageBox::Cancel, sys::IDCANCEL}};
      break;
    case sys::MB_YESNO: buttons = {{QMessageBox::Yes, sys::IDYES}, {QMessageBox::No, sys::IDNO}}; break;
    case sys::MB_RETRYCANCEL: buttons = {{QMessageBox::Retry, sys::IDRETRY}, {QMessageBox::Cancel, sys::IDCANCEL}}; break;
    default: buttons = {{QMessageBox::Ok, sys::IDOK}}; break;
  }
  for (const Button& b : buttons) box.addButton(b.qt);
  // The default-button field starts at bit 8: 0x100 gives index 1, which is No in a Yes/No box. An
  // index beyond the last button falls back to the first.
  const std::size_t defaultIndex = (r.type & sys::MB_DEFMASK) >> 8;
  box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].qt);
  const int chosen = box.exec();
  for (const Button& b : buttons)
    if (chosen == b.qt) return b.answer;
  // Reached when the box ends with a result that matches none of the added buttons.
  return sys::DefaultMessageBoxAnswer(r.type);
}

} // namespace

int QtMessageBoxService::Show(const sys::MessageBoxRequest& request) {
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || QThread::currentThread() == application->thread()) return ShowOnThisThread(request);
  if ((request.type & sys::MB_TYPEMASK) == sys::MB_OK) {
    // The request is captured by value because the caller returns, and may destroy its own, before
    // the box is shown.
    QMetaObject::invokeMethod(application, [request] { ShowOnThisThread(request); }, Qt::QueuedConnection);
    return sys::IDOK;
  }
  int answer = sys::DefaultMessageBoxAnswer(request.type);
  // Capturing by reference works here because the blocking call keeps this stack frame alive until
  // the box is answered. On the application's own thread it would deadlock, so that case is
  // handled first.
  QMetaObject::invokeMethod(application, [&] { answer = ShowOnThisThread(request); },
                            Qt::BlockingQueuedConnection);
  return answer;
}

} // namespace app
