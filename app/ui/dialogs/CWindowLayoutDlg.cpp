/*
 * Edits a list of layouts on deep copies, so that leaving without OK needs no undo. Row n of the
 * list box and element n of m_copies describe the same layout, and OnAdd and OnDelete change both
 * together to keep it so. Capturing and applying an arrangement are left to the two callbacks. The
 * layout list is held by reference and must outlive the dialog.
 */
#include "app/ui/dialogs/CWindowLayoutDlg.h"

#include "app/AppStrings.h"
#include "platform/sys/MessageBox.h"
#include "widgets/CFitComboBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace app {

namespace {

constexpr const char* kReplaceQuestion = "Already exist.\nDo you want to replace it?";

} // namespace

CWindowLayoutDlg::CWindowLayoutDlg(CWindowLayoutList& list, Capture capture, Apply apply, QWidget* parent)
    : QDialog(parent), m_list(list), m_capture(std::move(capture)), m_apply(std::move(apply)) {
  setObjectName("137");
  setWindowTitle(tr("Window Layout"));
  m_name = new QLineEdit(this);
  m_name->setObjectName("1024");
  m_layouts = new widgets::CFitListBox(this);
  m_layouts->setObjectName("1003");
  auto* add = new QPushButton(tr("Add"), this);
  add->setObjectName("1056");
  m_delete = new QPushButton(tr("Delete"), this);
  m_delete->setObjectName("1057");
  m_delete->setEnabled(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(tr("Layout Name"), this), 0, 0);
  layout->addWidget(m_name, 0, 1);
  layout->addWidget(add, 0, 2);
  layout->addWidget(new QLabel(tr("Layout"), this), 1, 0);
  layout->addWidget(m_layouts, 1, 1, 2, 1);
  layout->addWidget(m_delete, 1, 2);
  layout->addWidget(buttons, 3, 0, 1, 3);
  connect(add, &QPushButton::clicked, this, &CWindowLayoutDlg::OnAdd);
  connect(m_delete, &QPushButton::clicked, this, &CWindowLayoutDlg::OnDelete);
  // A row of -1 means nothing is current. The button is not disabled for it, and OnDelete returns
  // by itself in that case.
  connect(m_layouts, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) m_delete->setEnabled(true);
  });
  connect(buttons, &QDialogButtonBox::accepted, this, &CWindowLayoutDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CWindowLayoutDlg::reject);
  for (const std::unique_ptr<CWindowLayout>& layoutItem : m_list.layouts) {
    m_copies.push_back(std::make_unique<CWindowLayout>(*layoutItem));
    m_layouts->AddString(QString::fromStdString(layoutItem->name));
  }
}

void CWindowLayoutDlg::OnAdd() {
  const QString name = m_name->text();
  if (name.isEmpty()) return;
  // MatchFixedString compares the whole text without regard to case, so "main" finds "Main" but
  // not "Main 2".
  const QList<QListWidgetItem*> same = m_layouts->findItems(name, Qt::MatchFixedString);
  if (!same.isEmpty()) {
    const int answer = sys::MessageBox(kStrReplaceLayout, kReplaceQuestion, AppString(kStrAppTitle),
                                       sys::MB_YESNO | sys::MB_ICONQUESTION);
    if (answer != sys::IDYES) return;
    const int row = m_layouts->row(same.front());
    // Replacing is a removal followed by the ordinary add below, so the new layout goes to the end
    // of m_copies instead of taking the old place.
    m_copies.erase(m_copies.begin() + row);
    // takeItem hands the item over to the caller, who has to delete it.
    delete m_layouts->takeItem(row);
  }
  // The arrangement is captured only after the question is answered, so a declined replacement
  // leaves everything as it was.
  m_copies.push_back(std::make_unique<CWindowLayout>(m_capture(name.toStdString())));
  m_layouts->AddString(name);
}

void CWindowLayoutDlg::OnDelete() {
  const int row = m_layouts->currentRow();
  if (row < 0 || row >= static_cast<int>(m_copies.size())) return;
  m_copies.erase(m_copies.begin() + row);
  delete m_layouts->takeItem(row);
}

void CWindowLayoutDlg::accept() {
  const int selected = m_layouts->currentRow();
  // From here the caller's list owns the copies. Their order is that of the list box, so the
  // selected row is also the index that m_apply needs.
  m_list.layouts = std::move(m_copies);
  m_copies.clear();
  // The callback may be empty, and without a selection the list is stored but no layout is
  // applied.
  if (selected >= 0 && m_apply) m_apply(m_list, static_cast<std::size_t>(selected));
  QDialog::accept();
}

} // namespace app
