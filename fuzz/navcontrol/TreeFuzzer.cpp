// Hostile navigation trees and keyword texts reach the control from the catalogue: the bytes
// become a node tree (kinds, view flags, titles, URLs and children, bounded in depth and
// size) and classification keywords; the control builds, expands, opens and follows pages in
// it, and rebuilds the classification view over the keywords.
#include "content/navcontrol/CPaneTabCtrl.h"
#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/ModuleShared.h"
#include "content/navcontrol/NavigatorText.h"
#include "content/navcontrol/tests/FakeCrateshelf.h"
#include "content/navcontrol/tests/FakeNavigation.h"

#include <QApplication>
#include <QTreeWidget>

#include <cstdint>
#include <cstdlib>

namespace {

using navcontrol::testing::FakeNode;

// Serves as two separate limits: one for the nodes built from the input, one for the items
// expanded in the control.
constexpr int kMaxNodes = 200;
// The root has depth 0 and nodes at this depth get no children, which also bounds the recursion of
// MakeNode.
constexpr int kMaxDepth = 8;

// A cursor over the input that never fails: past the end it yields zeros, so callers need no
// length checks of their own. It only borrows the bytes.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_position >= m_size; }
  std::uint8_t Next() { return Empty() ? 0 : m_data[m_position++]; }
  // The first byte gives a length of 0 to 11, then each byte picks one of twelve characters. The
  // bytes 2, 1, 7 give "a.". The text is cut short when the input ends.
  QString Text() {
    const int length = Next() % 12;
    QString text;
    for (int i = 0; i < length && !Empty(); ++i) text += QChar(u" aA#b~/.{}-x"[Next() % 12]);
    return text;
  }

 private:
  const std::uint8_t* m_data;
  std::size_t m_size;
  std::size_t m_position = 0;
};

// One GUID serves the nodes, the page tree, the held package and the URLs, so that they refer to
// each other.
const QString kGuid = QStringLiteral("{F0220000-0000-4000-8000-000000000001}");

// One shape byte sets several fields at once. For 0xC5 (197) the kind is 7, the view flags are 19
// % 6 = 1, and the two top bits add both a GUID and a URL. Title, code, URL text and child count
// are then read in that order, before the children.
com::ComPtr<FakeNode> MakeNode(Bytes& bytes, int depth, int& budget) {
  auto node = com::MakeObject<FakeNode>();
  const std::uint8_t shape = bytes.Next();
  node->kind = shape % 10;
  node->viewFlags = (shape / 10) % 6;
  node->title = bytes.Text();
  node->code = bytes.Text();
  node->guid = (shape & 0x80) ? kGuid : QString();
  node->url = (shape & 0x40) ? QStringLiteral("x-nerb://package.%1/%2.xml").arg(kGuid, bytes.Text()) : QString();
  const int children = depth < kMaxDepth ? bytes.Next() % 4 : 0;
  // The budget is shared by reference across all branches and both trees. Starting at 200 it
  // admits 199 children in total, the two roots not counted, so a large first tree can leave the
  // second with only its root.
  for (int i = 0; i < children && --budget > 0 && !bytes.Empty(); ++i)
    node->children.push_back(MakeNode(bytes, depth + 1, budget));
  return node;
}

// Expands an item before descending and asks for the child count on each turn, so children added
// by the expansion are visited too. The budget ends the walk if the tree keeps growing.
void ExpandAll(QTreeWidgetItem* item, int& budget) {
  for (int i = 0; i < item->childCount() && --budget > 0; ++i) {
    item->child(i)->setExpanded(true);
    ExpandAll(item->child(i), budget);
  }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Must come before the application object, which picks its platform when constructed. The 0
  // keeps a value already set by the caller.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  int budget = kMaxNodes;
  auto manager = com::MakeObject<navcontrol::testing::FakeNavigationManager>();
  auto library = com::MakeObject<navcontrol::testing::FakeCrateshelf>();
  // The order of these reads decides what each input byte means; changing it gives saved inputs a
  // different meaning.
  manager->catalogRoot = MakeNode(bytes, 0, budget);
  manager->pageTrees[kGuid] = MakeNode(bytes, 0, budget);
  manager->location = QStringLiteral("x-nerb://package.%1/%2.xml").arg(kGuid, bytes.Text());
  if (bytes.Next() & 1) library->held.insert(kGuid);
  library->classificationCode = (bytes.Next() & 1) ? QStringLiteral("Key") : bytes.Text();
  library->groups = {QStringLiteral("All Contents"), QStringLiteral("Installed Only"), library->classificationCode};
  for (int i = 0; i < 8 && !bytes.Empty(); ++i)
    library->classification.push_back({bytes.Text(), {{manager->location, bytes.Text()}}});
  // The control is built after the manager is registered, and the inner block destroys it before
  // the registration is cleared.
  navcontrol::RegisteredNavigationManager() = static_cast<IPathwarden*>(manager.Get());
  {
    navcontrol::PathpaneServices services;
    services.newLibrary = [&] { return com::ComPtr<ICrateshelfAccess>(library.Get()); };
    // Declines each package choice, so no dialog waits for a user.
    services.choosePackage = [](navcontrol::CChoosePackageDlg&) { return false; };
    navcontrol::CPathpaneCtrl control(nullptr, services);
    control.ConnectOnce();
    QTreeWidget* tree = control.Tabs()->Tree();
    int expansions = kMaxNodes;
    if (tree->topLevelItem(0)) ExpandAll(tree->topLevelItem(0), expansions);
    if (QTreeWidgetItem* item = tree->topLevelItem(0)) control.Navigator().OpenRequest(item->child(0), false);
    manager->NavigateTo(QStringLiteral("x-nerb://package.%1/%2").arg(kGuid, bytes.Text()));
    control.Navigator().SelectGroup(navcontrol::kGroupClassification, library->classificationCode);
    control.Navigator().RebuildTree();
  }
  navcontrol::RegisteredNavigationManager() = nullptr;
  // The text helpers get the whole raw input, which reaches characters outside the small alphabet
  // of Bytes::Text.
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  navcontrol::TitleCase(text);
  navcontrol::KeySemitone(text);
  navcontrol::PackageGuidFromURL(text);
  return 0;
}
