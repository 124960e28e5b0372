#pragma once
// A control over the fake navigation manager and package library, in a scratch settings home,
// with helpers that print the tree as text.

#include "content/navcontrol/CChoosePackageDlg.h"
#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/tests/FakeCrateshelf.h"
#include "content/navcontrol/tests/FakeNavigation.h"
#include "platform/registry/tests/TestHome.h"

#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

/// Readable QStrings in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace navcontrol::testing {

/// "title(image)" for an item, with "[...]" around its children.
std::string Outline(QTreeWidgetItem* item);
/// The outlines of the tree's top-level items, joined by blanks.
std::string Outline(QTreeWidget* tree);
/// The item reached from the first root item by child texts, or null.
QTreeWidgetItem* ItemAt(QTreeWidget* tree, const QStringList& path);
/// The texts of the list's entries in list order.
QStringList ListTexts(const class CExtentListBox* list);

class ControlFixture : public ::testing::Test {
 protected:
  ControlFixture();
  ~ControlFixture() override;

  /// A control under the host (a window whose creation sees the registered manager).
  CPathpaneCtrl& Make();
  /// Make, then the first connection.
  CPathpaneCtrl& Connect();
  QTreeWidget* Tree() const;
  /// The catalogue tree "Tunelark World" root (a package tree) over `children`.
  void SetCatalog(std::vector<com::ComPtr<FakeNode>> children);
  /// The log of the manager since the last call.
  QStringList TakeLog();

  registry::testing::TestHome m_home;
  com::ComPtr<FakeNavigationManager> m_manager = com::MakeObject<FakeNavigationManager>();
  com::ComPtr<FakeCrateshelf> m_library = com::MakeObject<FakeCrateshelf>();
  int m_choices = 0;
  bool m_chooseFirst = true;  ///< the user selects the first entry of the dialog
  QStringList m_offered;      ///< the dialog's titles, in the order added
  QWidget m_host;
  std::unique_ptr<CPathpaneCtrl> m_control;
};

} // namespace navcontrol::testing
