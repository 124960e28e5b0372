#pragma once
// PageDialog: the base of the modal dialogs that show property pages: a page host and push
// buttons named by their control ids. Each dialog lays the buttons out its own way. F1 asks
// the dialog for help. [UI thread]

#include "pluginsdk/pages/PageHost.h"

#include <QDialog>

class QPushButton;

namespace pluginpages {

/// Control ids of the dialogs' buttons.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

class PageDialog : public QDialog {
 public:
  PageHost& Host() { return *m_host; }
  /// The button with control id `id`, or null.
  QPushButton* Button(int id) const;

 protected:
  PageDialog(PageHostOptions options, QWidget* parent);
  /// A button with control id `id` (its objectName); OK accepts, Cancel rejects unless the
  /// dialog connects them otherwise.
  QPushButton* AddButton(int id, const QString& text);
  /// The help for F1; the base has none.
  virtual void OnHelp() {}
  void keyPressEvent(QKeyEvent* event) override;

 private:
  PageHost* m_host;
};

} // namespace pluginpages
