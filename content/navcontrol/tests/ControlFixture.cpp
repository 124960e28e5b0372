/*
 * Sets up a control over fakes and turns its widgets into text that tests can compare. The
 * constructor registers the fake manager for the whole module, and this must precede Make, because
 * a control takes the manager registered when it is created. Make wires in the fake library and a
 * scripted package choice; Connect also makes the first connection.
 */
#include "content/navcontrol/tests/ControlFixture.h"

#include "content/navcontrol/CExtentListBox.h"
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/ModuleShared.h"

namespace navcontrol::testing {

// Recursive: a root "World" with image 6 over "Old" and "New", both with image 4, prints as
// World(6)[Old(4) New(4)]. An item without an image number prints its title alone.
std::string Outline(QTreeWidgetItem* item) {
  std::string text = item->text(0).toStdString();
  const QVariant image = item->data(0, kImageRole);
  if (image.isValid()) text += "(" + std::to_string(image.toInt()) + ")";
  if (item->childCount() == 0) return text;
  text += "[";
  for (int i = 0; i < item->childCount(); ++i) text += (i ? " " : "") + Outline(item->child(i));
  return text + "]";
}

std::string Outline(QTreeWidget* tree) {
  std::string text;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) text += (i ? " " : "") + Outline(tree->topLevelItem(i));
  return text;
}

QTreeWidgetItem* ItemAt(QTreeWidget* tree, const QStringList& path) {
  // The path starts below the first root, so an empty path returns that root. Once a step finds
  // nothing, item stays null to the end.
  QTreeWidgetItem* item = tree->topLevelItem(0);
  for (const QString& step : path) {
    QTreeWidgetItem* next = nullptr;
    // The search stops at the first match, so of two children with equal titles the upper one is
    // taken.
    for (int i = 0; item && i < item->childCount() && !next; ++i)
      if (item->child(i)->text(0) == step) next = item->child(i);
    item = next;
  }
  return item;
}

QStringList ListTexts(const CExtentListBox* list) {
  QStringList texts;
  for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text());
  return texts;
}

ControlFixture::ControlFixture() {
  RegisteredNavigationManager() = static_cast<IPathwarden*>(m_manager.Get());
  // The cache belongs to the module and would otherwise carry keywords from one test to the next.
  ModuleKeywordCache() = {};
  m_manager->catalogRoot = Node(6, QStringLiteral("World"));
  m_host.resize(260, 420);
}

ControlFixture::~ControlFixture() {
  // The control goes while the manager, the library and its parent widget still exist.
  m_control.reset();
  RegisteredNavigationManager() = nullptr;
}

CPathpaneCtrl& ControlFixture::Make() {
  PathpaneServices services;
  services.newLibrary = [this] { return com::ComPtr<ICrateshelfAccess>(m_library.Get()); };
  services.choosePackage = [this](CChoosePackageDlg& dialog) {
    ++m_choices;
    m_offered.clear();
    for (int i = 0; i < dialog.Count(); ++i) m_offered.push_back(dialog.TitleAt(i));
    if (!m_chooseFirst) return false;
    // Shown without exec, the dialog does not block the test; Select then plays the user's click
    // on the first row.
    dialog.show();
    dialog.List()->setCurrentRow(0);
    dialog.Select();
    return dialog.result() == QDialog::Accepted;
  };
  // This deletes any earlier control; a test that needs two must release the first one before.
  m_control = std::make_unique<CPathpaneCtrl>(&m_host, services);
  m_control->resize(240, 400);
  return *m_control;
}

CPathpaneCtrl& ControlFixture::Connect() {
  Make();
  m_control->ConnectOnce();
  return *m_control;
}

QTreeWidget* ControlFixture::Tree() const { return m_control->Tabs()->Tree(); }

void ControlFixture::SetCatalog(std::vector<com::ComPtr<FakeNode>> children) {
  m_manager->catalogRoot = Node(6, QStringLiteral("World"), std::move(children));
}

// The exchange returns the entries and leaves an empty log behind.
QStringList ControlFixture::TakeLog() { return std::exchange(m_manager->log, {}); }

} // namespace navcontrol::testing
