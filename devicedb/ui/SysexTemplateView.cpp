/*
 * Keeps a template tree, a hex edit and the document's current value in step. A user's choice or
 * typed digit goes through ApplyText, which turns text into bytes and stores them. A document
 * update goes the other way: it looks for a template that fits the value, puts the value's digits
 * into it and selects it, which ends in ApplyText again. The tree items point into m_root, so its
 * nodes must not move once the tree is filled.
 */
#include "devicedb/ui/SysexTemplateView.h"

#include "devicedb/ItemValues.h"
#include "devicedb/ui/CDMHexEdit.h"
#include "devicedb/ui/DialogLayout.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace devicedb::ui {

namespace {

const TemplateNode* NodeOf(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<const TemplateNode*>(item->data(0, Qt::UserRole).value<quintptr>())
              : nullptr;
}

/// The template text with its marked digits taken from `valueText` (which matches it), so
/// that showing a matched template keeps the value's own digits.
std::string WithValueDigits(const std::string& templateText, const std::string& valueText) {
  // Blanks and markers use up no value digit: template "41 1@0 42" with "411742" gives "41 1@7
  // 42". If the value text runs out, the template's own characters fill the rest.
  std::string out;
  std::size_t k = 0;
  for (char c : templateText) {
    if (c == ' ' || c == '@' || k >= valueText.size()) {
      out.push_back(c);
      continue;
    }
    out.push_back(valueText[k++]);
  }
  return out;
}

} // namespace

SysexTemplateView::SysexTemplateView(CDMPropPage& page, QWidget* frame,
                                     const TemplateControlIds& ids)
    : PageView(page, frame) {
  const DialogUnits du(font());
  if (ids.label) {
    m_label = Place(new QLabel(LocalText("System Exclusive Template",
                                         "システムエクスクルーシブ　テンプレート"),
                               this),
                    ids.label, du, {7, 7, 171, 8});
  }
  m_tree = Place(new QTreeWidget(this), ids.tree, du, {7, 17, 171, 60});
  m_tree->setHeaderHidden(true);
  m_tree->setRootIsDecorated(true);
  m_edit = Place(new CDMHexEdit(this), ids.edit, du, {7, 80, 171, 25});
  m_edit->onTextChanged = [this](const std::string& text) { ApplyText(text); };
  connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] { OnSelectionChanged(); });
}

void SysexTemplateView::OnInitialUpdate() {
  QRect area = rect();
  if (m_label) area.setTop(m_label->geometry().bottom() + 1);
  area.adjust(2, 2, -2, -2);
  // QRect::bottom() is the last row inside, hence the + 1 terms. Without a label, a view 120 high
  // gives an area of rows 2 to 117, treeBottom 77, the tree rows 2 to 76 and the edit rows 79 to
  // 117.
  const int treeBottom = (area.height() * 2) / 3;
  m_tree->setGeometry(area.left(), area.top(), area.width(), std::max(0, treeBottom - area.top()));
  const int editTop = m_tree->geometry().bottom() + 1 + 2;
  m_edit->setGeometry(area.left(), editTop, area.width(), std::max(0, area.bottom() + 1 - editTop));
  m_edit->setFont(font());
  LoadTemplates(m_root);
  for (const TemplateNode& node : m_root.children) Insert(nullptr, node);
  OnUpdate(kHintSysex);
}

void SysexTemplateView::Insert(QTreeWidgetItem* parent, const TemplateNode& node) {
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
  item->setText(0, QString::fromLatin1(node.name.data(), static_cast<int>(node.name.size())));
  item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&node)));
  for (const TemplateNode& child : node.children) Insert(item, child);
}

void SysexTemplateView::OnSelectionChanged() {
  // Cleared first, so a node without data leaves the edit empty and stores nothing.
  m_edit->SetTemplateText("");
  const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
  if (selected.isEmpty()) return;
  const TemplateNode* node = NodeOf(selected.front());
  if (!node || node->data.empty()) return;
  const std::string text = m_selectingMatch ? m_matchedText : node->data;
  m_edit->SetTemplateText(text);
  ApplyText(text);
}

void SysexTemplateView::ApplyText(const std::string& text) {
  const std::string bytes = ParseTemplateData(WithoutBlanks(text));
  ItemValue value;
  value.flags = DBV_SYSEX;
  value.length = static_cast<DWORD>(bytes.size());
  // Borrows the local string, so the pointer is good only until this method returns.
  value.data.buffer = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
  Store(value);  // the document copies the bytes
  NotifySiteStatus(kChanged);
}

void SysexTemplateView::Select(QTreeWidgetItem* item, const std::string& valueText) {
  m_matchedText = WithValueDigits(NodeOf(item)->data, valueText);
  m_selectingMatch = true;
  // Selecting an item that is already selected emits no signal, so the handler is called directly.
  // The flag works because the signal is delivered within setCurrentItem.
  if (item->isSelected()) {
    OnSelectionChanged();
  } else {
    m_tree->setCurrentItem(item);
  }
  m_selectingMatch = false;
}

void SysexTemplateView::OnUpdate(int hint) {
  if (hint != kHintSysex) return;
  const std::string_view bytes = BufferBytes(Current());
  if (!(Current().flags & DBV_SYSEX) || bytes.empty()) return;
  // Turned into text before selecting, since Select leads to Store, which may replace the buffer
  // behind bytes.
  const std::string valueText = HexText(bytes);
  const auto matches = [&](QTreeWidgetItem* item) {
    const TemplateNode* node = NodeOf(item);
    return node && !node->data.empty() && TemplateMatches(node->data, valueText);
  };
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = m_tree->topLevelItem(i);
    if (matches(top)) {
      Select(top, valueText);
      return;
    }
    for (int c = 0; c < top->childCount(); ++c) {
      if (matches(top->child(c))) {
        Select(top->child(c), valueText);
        // Leaves only this item's children; later top-level items are still tried, and a later
        // match takes over the selection.
        break;
      }
    }
  }
}

} // namespace devicedb::ui
