/*
 * Opens the pages of an item and keeps the button row under them. OnInitDialog makes all pages,
 * takes the button size, sizes the host and the dialog to the first page, activates it and only
 * then lays out the buttons. After that, resizeEvent repeats the geometry for the new size and
 * OnActivated follows the tab changes. Derived dialogs hook in through the virtual opening and
 * layout and through m_buttonCount.
 */
#include "pluginhost/ui/CPluginPageDlg.h"

#include "pluginhost/ui/ClassIcon.h"
#include "pluginhost/ui/CommandFailure.h"

#include <QPushButton>

#include <algorithm>

namespace pluginui {
namespace {

constexpr int kMinButtonWidth = 100;
constexpr int kButtonRoom = 14;  // below the page: the buttons' height plus this
constexpr int kButtonBottomGap = 7;

} // namespace

CPluginPageDlg::CPluginPageDlg(pluginclients::CPluginItem& item,
                               pluginclients::CPluginWrapper* wrapper, QWidget* parent,
                               PluginWindowHooks hooks)
    : pluginpages::PageDialog([this] {
        pluginpages::PageHostOptions options;
        options.activated = [this](int index) { OnActivated(index); };
        return options;
      }(), parent),
      m_item(item),
      m_wrapper(wrapper),
      m_hooks(std::move(hooks)) {
  connect(AddButton(pluginpages::kIdOk, tr("OK")), &QPushButton::clicked, this, &QDialog::accept);
  connect(AddButton(pluginpages::kIdCancel, tr("Cancel")), &QPushButton::clicked, this, &QDialog::reject);
  // Created hidden here; this class never shows or places it, which is left to a derived dialog.
  AddButton(kIdAudition, tr("Audition"))->hide();
}

bool CPluginPageDlg::OnInitDialog() {
  pluginpages::PageHost& host = Host();
  if (FAILED(host.AddPagesOf(m_item.plugin.Get())) || host.PageCount() == 0) {
    // Drops the pages already made when a later one failed.
    host.ClearPages();
    ShowCommandFailure();
    return false;
  }
  setWindowTitle(QString::fromStdWString(host.Page(0)->title));
  if (const QIcon icon = RegisteredClassIcon(m_item.clsid); !icon.isNull()) setWindowIcon(icon);

  const QSize button = Button(pluginpages::kIdOk)->sizeHint();
  m_buttonWidth = button.width();
  m_buttonHeight = button.height();
  const int pageWidth = host.Page(0)->size.cx;
  // Two buttons must not be wider than the page: on a page 120 wide, 75-pixel buttons shrink to
  // 60.
  if (pageWidth < 2 * m_buttonWidth) m_buttonWidth = pageWidth / 2;

  const QSize area = host.SizeFor(0);
  host.setGeometry(0, 0, area.width(), area.height());
  resize(area.width(), area.height() + m_buttonHeight + kButtonRoom);
  if (FAILED(host.ActivatePage(0, SW_SHOW))) {
    ShowCommandFailure();
    return false;
  }
  LayoutButtons(rect());
  // Set last, so that a failure during opening is reported once, by this method, and not by
  // OnActivated as well.
  m_open = true;
  return true;
}

// The opening is virtual, so a derived dialog's own steps run here too.
bool CPluginPageDlg::RunModal() { return OnInitDialog() && exec() == QDialog::Accepted; }

void CPluginPageDlg::LayoutButtons(const QRect& client) {
  const int top = client.bottom() + 1 - kButtonBottomGap - m_buttonHeight;
  // At width 400 with 75-pixel buttons, two buttons put Cancel at 162 and OK at 85; a count of
  // three moves them to 199 and 122.
  const int cancelLeft =
      (client.width() - m_buttonWidth) / 2 + (m_buttonCount - 2) * m_buttonWidth / 2;
  Button(pluginpages::kIdCancel)->setGeometry(cancelLeft, top, m_buttonWidth, m_buttonHeight);
  Button(pluginpages::kIdOk)->setGeometry(cancelLeft - m_buttonWidth - 2, top, m_buttonWidth, m_buttonHeight);
}

void CPluginPageDlg::OnHelp() { ShowPageHelp(m_hooks, Host().ActivePage(), m_item.folder); }

void CPluginPageDlg::resizeEvent(QResizeEvent* event) {
  pluginpages::PageDialog::resizeEvent(event);
  // Resizes that come before a page is active, such as the one made while opening, are ignored;
  // the button height is 0 until the opening has measured it.
  if (!Host().ActivePage() || m_buttonHeight == 0) return;
  // The inner maximum keeps the upper bound from falling below the lower one, which std::clamp
  // requires. At width 150 with two buttons the bound is 100, not 75.
  m_buttonWidth = std::clamp(m_buttonWidth, kMinButtonWidth,
                             std::max(kMinButtonWidth, width() / m_buttonCount));
  Host().setGeometry(0, 0, width(), height() - m_buttonHeight - kButtonRoom);
  LayoutButtons(rect());
}

void CPluginPageDlg::OnActivated(int index) {
  if (index < 0) {
    // Opening reports its own failure; later, a tab whose page fails reports here.
    if (m_open) ShowCommandFailure();
    return;
  }
  setWindowTitle(QString::fromStdWString(Host().Page(index)->title));
}

bool PluginPageDialogRunner::RunModal(pluginclients::CPluginItem& item,
                                      pluginclients::CPluginWrapper& wrapper) {
  CPluginPageDlg dialog(item, &wrapper, m_parent);
  return dialog.RunModal();
}

} // namespace pluginui
