#pragma once
// The small dialogs of the audio input settings page: naming a template to copy or save under
// (an edit and a "make default" box; Yes takes them, No leaves), and choosing templates to
// delete. [UI thread]

#include "plugins/mixer/AudioInputTemplates.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mixerui {

inline constexpr int kTemplateNameEdit = 1022;
inline constexpr int kTemplateMakeDefault = 1023;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

/// Copy and save share one shape: a question, a name and the default box.
class TemplateNameDlg : public QDialog {
 public:
  QLineEdit& NameEdit() { return *m_name; }
  QCheckBox& MakeDefault() { return *m_makeDefault; }
  /// Closes with kIdYes.
  void OnYes();

 protected:
  /// `deviceLabel` names the device in the default box's text.
  TemplateNameDlg(const QString& title, const QString& nameLabel, const QString& question, const QString& name,
                  const QString& deviceLabel, QWidget* parent);

 private:
  QLineEdit* m_name;
  QCheckBox* m_makeDefault;
};

/// "Copy the Audio Input settings": the default box starts checked.
class CCopyTemplateDlg final : public TemplateNameDlg {
 public:
  CCopyTemplateDlg(const QString& name, const QString& deviceLabel, QWidget* parent);
};

/// "Save the Audio Input settings": the default box is checked and fixed when the template
/// already is a device's default.
class CSaveTemplateDlg final : public TemplateNameDlg {
 public:
  CSaveTemplateDlg(const QString& name, bool isDefault, const QString& deviceLabel, QWidget* parent);
};

/// "Delete the Audio Input settings": Delete is offered only for a writable template of the
/// user's that is no device's default; every name that goes (deleted, or found missing) is
/// handed to `removed`.
class CDeleteTemplateDlg final : public QDialog {
 public:
  CDeleteTemplateDlg(const QStringList& names, const QString& selected, const mixer::TemplateDefaultList& defaults,
                     std::function<void(const QString&)> removed);
  QListWidget& Names() { return *m_names; }
  QPushButton& DeleteButton() { return *m_delete; }
  void OnDelete();

 private:
  void OnSelectionChanged();

  QListWidget* m_names;
  QPushButton* m_delete;
  const mixer::TemplateDefaultList& m_defaults;
  std::function<void(const QString&)> m_removed;
};

} // namespace mixerui
