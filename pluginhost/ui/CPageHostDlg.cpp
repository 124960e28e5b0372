/*
 * Puts up one page in a fixed order: the constructor wires the buttons and the host options,
 * SetPage stores the class and object, and RunModal runs OnInitDialog before the modal loop. A
 * change in the page comes back through the status callback, which enables Apply. OnApply and OnOK
 * go the other way and reach the page through Host().ActivePage(), whose null result they accept,
 * so they also work when only the buttons are there.
 */
#include "pluginhost/ui/CPageHostDlg.h"

#include <QPushButton>

#include <algorithm>

namespace pluginui {
namespace {

constexpr int kPageRoom = 10;     // below the page besides the buttons
constexpr int kButtonGap = 2;
// The page lies 2 pixels inside its rectangle, with 4 more on the right.
const QMargins kPageMargins(2, 2, 6, 2);

} // namespace

CPageHostDlg::CPageHostDlg(QWidget* parent)
    : pluginpages::PageDialog([this] {
        pluginpages::PageHostOptions options;
        // This lambda is built before the base class is constructed, so it may only capture the
        // pointer here; the buttons it needs exist by the time a page reports a status.
        options.site.statusChange = [this](DWORD flags) { return OnStatusChange(flags); };
        options.site.pageContainer = E_FAIL;
        options.pageMargins = kPageMargins;
        return options;
      }(), parent) {
  connect(AddButton(pluginpages::kIdOk, tr("OK")), &QPushButton::clicked, this, &CPageHostDlg::OnOK);
  connect(AddButton(pluginpages::kIdCancel, tr("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
  connect(AddButton(kIdApply, tr("Apply")), &QPushButton::clicked, this, &CPageHostDlg::OnApply);
}

void CPageHostDlg::SetPage(REFCLSID pageClass, IUnknown* object) {
  m_pageClass = pageClass;
  m_object = object;
}

bool CPageHostDlg::OnInitDialog() {
  // Done before the page is activated, so a dirty report that arrives during activation is not
  // overwritten.
  Button(kIdApply)->setEnabled(false);
  const QSize button = Button(pluginpages::kIdOk)->sizeHint();
  const int rowWidth = 3 * button.width() + 2 * kButtonGap;
  pluginpages::PageHost& host = Host();
  IUnknown* objects[] = {m_object};
  if (FAILED(host.AddPage(m_pageClass, 1, objects))) {
    resize(rowWidth, button.height() + kPageRoom);
    LayoutButtons();
    return true;  // only the buttons
  }
  const pluginpages::CPluginPageInfo& page = *host.Page(0);
  setWindowTitle(QString::fromStdWString(page.title));
  // With 75 by 23 buttons the row is 3 * 75 + 2 * 2 = 229 wide. A page of 300 by 200 gives a
  // dialog of 300 by 233, and the host takes the upper 204 pixels.
  const int width = std::max<int>(rowWidth, page.size.cx);
  resize(width, button.height() + page.size.cy + kPageRoom);
  host.setGeometry(0, 0, width, page.size.cy + kPageMargins.top() + kPageMargins.bottom());
  if (FAILED(host.ActivatePage(0, SW_SHOW))) return false;
  LayoutButtons();
  return true;
}

int CPageHostDlg::RunModal() { return OnInitDialog() ? exec() : QDialog::Rejected; }

void CPageHostDlg::OnApply() {
  if (pluginpages::CPluginPageInfo* page = Host().ActivePage()) page->page->Apply();
  if (m_showApply) Button(kIdApply)->setEnabled(false);
}

void CPageHostDlg::OnOK() {
  pluginpages::CPluginPageInfo* page = Host().ActivePage();
  // Only a dirty page is applied; a clean page, or no page, goes straight to accept.
  if (page && page->page->IsPageDirty() == S_OK && FAILED(page->page->Apply())) return;
  accept();
}

void CPageHostDlg::LayoutButtons() {
  const QSize size = Button(pluginpages::kIdOk)->sizeHint();
  const int top = height() - 1 - size.height();
  // Works from right to left. At width 300 with 75-pixel buttons Apply starts at 187, Cancel at
  // 110 and OK at 33; without Apply, Cancel starts at 150 and OK at 73, so the row stays about
  // centred in both cases.
  int left = width() / 2 + (m_showApply ? size.width() / 2 : 0);
  const int step = size.width() + kButtonGap;
  QPushButton* apply = Button(kIdApply);
  apply->setVisible(m_showApply);
  if (m_showApply) {
    apply->setGeometry(left, top, size.width(), size.height());
    left -= step;
  }
  Button(pluginpages::kIdCancel)->setGeometry(left, top, size.width(), size.height());
  Button(pluginpages::kIdOk)->setGeometry(left - step, top, size.width(), size.height());
}

HRESULT CPageHostDlg::OnStatusChange(DWORD flags) {
  if (m_showApply && (flags & PROPPAGESTATUS_DIRTY)) Button(kIdApply)->setEnabled(true);
  return S_OK;
}

} // namespace pluginui
