/*
 * Runs a keyword search and lists the packages found, ready to open. Enter or the Search button
 * leads to Search, which gets a result list from MatchingPackages and has FillResults turn it into
 * entries that carry their URLs; DisplaySelected hands such a URL to the navigator. The navigator
 * must be set first, as it also supplies the library factory, while the control serves for
 * progress and status and may be absent. m_busy keeps a second search from starting inside a
 * running one.
 */
#include "content/navcontrol/CSearchPage.h"

#include "content/library/ILibraryPackage.h"
#include "content/navcontrol/BstrString.h"
#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/CPathpaneNavigator.h"
#include "content/navcontrol/KeywordQuery.h"
#include "content/navcontrol/PaneLook.h"
#include "content/navcontrol/WaitCursor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace navcontrol {
namespace {

/// Each result entry keeps the URL it opens.
constexpr int kResultUrlRole = Qt::UserRole;
constexpr int kRowHeight = 20;
// Rows are 20 high and start 22 apart (22, 44, 66), which leaves a gap of 2 between them.
constexpr int kBoxTop = 22;
constexpr int kButtonTop = 44;
constexpr int kListTop = 66;

} // namespace

CSearchEdit::CSearchEdit(QWidget* parent) : QLineEdit(parent) { setObjectName(QStringLiteral("219")); }

void CSearchEdit::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onReturn) onReturn();
  QLineEdit::keyPressEvent(event);
}

CSearchPage::CSearchPage(const QFont& font, QWidget* parent)
    : QWidget(parent),
      m_edit(new CSearchEdit(this)),
      m_searchButton(new QPushButton(QStringLiteral("Search"), this)),
      m_displayButton(new QPushButton(QStringLiteral("Display"), this)),
      m_results(new CExtentListBox(this)) {
  setObjectName(QStringLiteral("237"));
  m_searchButton->setObjectName(QStringLiteral("207"));
  m_displayButton->setObjectName(QStringLiteral("208"));
  m_results->setObjectName(QStringLiteral("209"));
  m_edit->setFont(font);
  m_results->setFont(font);
  m_edit->onReturn = [this] {
    if (!m_busy) Search();
  };
  connect(m_searchButton, &QPushButton::clicked, this, [this] { Search(); });
  connect(m_displayButton, &QPushButton::clicked, this, [this] { DisplaySelected(); });
  connect(m_results, &QListWidget::itemDoubleClicked, this, [this] { DisplaySelected(); });
}

// The list box is a child widget, deleted later by the QWidget destructor, so it can still be
// emptied here.
CSearchPage::~CSearchPage() { ClearResults(); }

ICrateshelfAccess* CSearchPage::Library() {
  // The page keeps its own library object, made by the navigator's factory at first use; without a
  // navigator it stays null.
  if (!m_library && m_navigator && m_navigator->Services().newLibrary) m_library = m_navigator->Services().newLibrary();
  return m_library.Get();
}

void CSearchPage::ClearResults() {
  if (m_resultList) {
    m_resultList->Empty();
    m_resultList.Reset();
  }
  m_results->ResetContent();
}

void CSearchPage::SetProgress(int position) {
  if (m_control) m_control->SetProgress(position);
}

void CSearchPage::Search() {
  if (m_busy) return;
  m_busy = true;
  const QString text = m_edit->text();
  if (text.isEmpty()) {
    m_busy = false;
    return;
  }
  WaitCursor wait;
  ClearResults();
  if (m_control) {
    m_control->ShowStatus();
    m_control->SetStatusText(QStringLiteral("Searching..."));
  }
  // The query is passed in lower case, so the case typed makes no difference.
  m_resultList = MatchingPackages(Library(), text.toLower());
  if (m_control) m_control->SetStatusText(QStringLiteral("Getting topics..."));
  FillResults();
  if (m_control) m_control->HideStatus();
  m_busy = false;
}

void CSearchPage::FillResults() {
  if (!m_resultList) return;
  INT count = 0;
  m_resultList->GetCount(&count);
  // The range is at least 1, so an empty result does not give an empty range.
  if (m_control) m_control->SetProgressRange(std::max<INT>(count, 1));
  ScopedBstr marker;
  if (ICrateshelfAccess* library = Library()) library->GetUninstalledPackageURL(marker.Out());
  m_resultList->Reset();
  int position = 0;
  LONG more = 0;
  while (SUCCEEDED(m_resultList->MoreAvailable(&more)) && more) {
    com::ComPtr<ILibraryPackage> package;
    ScopedBstr title;
    if (SUCCEEDED(m_resultList->CurrentItem(package.Put())) && package &&
        SUCCEEDED(package->GetPackageTitle(title.Out())) && !title.Text().isEmpty()) {
      const QString name = title.Text();
      // Three packages titled Atlas: the first is added as "Atlas". The second renames it to
      // "Atlas (1)", finds n = 1 taken and becomes "Atlas (2)". The third finds no plain "Atlas",
      // counts past 1 and 2 and becomes "Atlas (3)".
      const int same = m_results->FindStringExact(name);
      if (same >= 0) {
        // The first of equal titles becomes "(1)", keeping its URL.
        const QVariant url = m_results->item(same)->data(kResultUrlRole);
        m_results->InsertString(same + 1, name + QStringLiteral(" (1)"));
        m_results->item(same + 1)->setData(kResultUrlRole, url);
        m_results->DeleteString(same);
      }
      int n = 1;
      while (m_results->FindStringExact(QStringLiteral("%1 (%2)").arg(name).arg(n)) >= 0) ++n;
      const int at = m_results->AddString(n >= 2 ? QStringLiteral("%1 (%2)").arg(name).arg(n) : name);
      ScopedBstr firstPage;
      // If this call fails, the entry stays in the list without a URL, and DisplaySelected ignores
      // it.
      if (SUCCEEDED(package->GetFirstPageURL(firstPage.Out()))) {
        QString url = firstPage.Text();
        // A package without a first page gets GUID plus marker, which OpenItemURL answers with a
        // download request.
        if (url.isEmpty()) {
          ScopedBstr guid;
          package->GetGUID(guid.Out());
          url = guid.Text() + marker.Text();
        }
        m_results->item(at)->setData(kResultUrlRole, url);
      }
    }
    // Packages left out of the list count as well, so the bar follows the result list: three
    // packages give 0, 1, 2.
    SetProgress(position++);
    if (FAILED(m_resultList->Next())) break;
  }
}

void CSearchPage::DisplaySelected() {
  QListWidgetItem* selected = m_results->currentItem();
  if (!selected || !m_navigator) return;
  const QVariant url = selected->data(kResultUrlRole);
  // An entry that never got a URL returns an invalid QVariant here and is passed over.
  if (url.isValid()) m_navigator->OpenItemURL(url.toString());
}

void CSearchPage::resizeEvent(QResizeEvent*) {
  const int w = width();
  m_edit->setGeometry(0, kBoxTop, w, kRowHeight);
  m_results->setGeometry(0, kListTop, w, height() - kListTop);
  // Two buttons of 80, each followed by 1 pixel, make 162. At width 300 they start at 138 and 219.
  // At width 100, x would be -62, so they start at 0 and 50 with a width of 49 each.
  int x = w - 162;
  int buttonWidth = 80;
  if (x < 0) {
    x = 0;
    buttonWidth = w / 2 - 1;
  }
  m_searchButton->setGeometry(x, kButtonTop, buttonWidth, kRowHeight);
  m_displayButton->setGeometry(x + buttonWidth + 1, kButtonTop, buttonWidth, kRowHeight);
  update();
}

void CSearchPage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), kPaneBackground);
  painter.setFont(PanePointFont(8));
  painter.setPen(Qt::black);
  // The caption takes the 20 pixels at the top, above the search box at 22.
  painter.drawText(QRect(0, 0, width(), kRowHeight), Qt::AlignHCenter | Qt::TextSingleLine,
                   QStringLiteral("Search terms:"));
}

} // namespace navcontrol
