#pragma once
// The system exclusive template view of both databases: the template tree and the template's
// bytes in a hex edit. Choosing a template (or changing one of its marked digits) makes its
// bytes the current value; an update with the system exclusive hint selects the template that
// matches the current value (top-level items and their children). Each server gives its own
// templates, control ids and document access. [UI thread]

#include "devicedb/DeviceDatabase.h"
#include "devicedb/SysexTemplates.h"
#include "devicedb/ui/PageFrame.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace devicedb::ui {

class CDMHexEdit;

/// The control ids of one server's template dialog (label 0: the dialog has none).
struct TemplateControlIds {
  int label, tree, edit;
};

class SysexTemplateView : public PageView {
 public:
  SysexTemplateView(CDMPropPage& page, QWidget* frame, const TemplateControlIds& ids);

  void OnInitialUpdate() override;
  void OnUpdate(int hint) override;

 protected:
  /// Fills `root` with the templates.
  virtual void LoadTemplates(TemplateNode& root) = 0;
  virtual const ItemValue& Current() const = 0;
  virtual void Store(const ItemValue& value) = 0;

 private:
  void Insert(QTreeWidgetItem* parent, const TemplateNode& node);
  void OnSelectionChanged();
  /// Makes the bytes of template text `text` the current value.
  void ApplyText(const std::string& text);
  void Select(QTreeWidgetItem* item, const std::string& valueText);

  TemplateNode m_root;
  QLabel* m_label = nullptr;
  QTreeWidget* m_tree;
  CDMHexEdit* m_edit;
  /// The text the next selection shows instead of its template's own (a matched value).
  std::string m_matchedText;
  bool m_selectingMatch = false;
};

} // namespace devicedb::ui
