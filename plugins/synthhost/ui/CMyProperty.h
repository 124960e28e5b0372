#pragma once
// CMyProperty: the soft-synth host's one property page. It lists the loaded instruments and,
// through a popup menu and keys, loads an instrument from the catalogue, deletes one, and
// opens or closes its editor window. Showing and hiding the page shows and hides every open
// editor with it. Keys act on typed characters only: c closes, d deletes, o opens the
// selected instrument's editor, and e, i and p show the popup (a key's own down and up codes
// do nothing, so that keys whose codes equal those characters, numpad 4 and F1, act not at
// all and a typed character acts once). [UI thread]

#include "platform/qtwindow/PropertyPageBase.h"

#include <functional>

class QAction;
class QListWidget;
class QMenu;
class QPoint;

namespace synthhost {

class CMyDoc;

/// Popup commands.
inline constexpr int kIdDelete = 32771;
inline constexpr int kIdOpen = 32774;
inline constexpr int kIdClose = 32775;
inline constexpr int kIdFirstVrimi = 40000;
inline constexpr int kIdFirstVsti = 41000;
inline constexpr int kIdFirstDxi = 42000;
/// The page's controls.
inline constexpr int kIdSynthList = 5001;
inline constexpr int kIdEdit = 5007;

class CMyProperty final : public qtwindow::PropertyPageBase<> {
 public:
  /// Shows `menu` at `screen` and returns the chosen action (null: none). Tests replace it.
  using MenuTracker = std::function<QAction*(QMenu& menu, const QPoint& screen)>;

  CMyProperty();

  /// Holds the site one at a time and hands it to the document.
  HRESULT SetPageSite(IPropertyPageSite* site) override;
  /// E_UNEXPECTED while not active.
  HRESULT Deactivate() override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  /// Shows or hides the page and every open editor with it; E_UNEXPECTED while not active,
  /// E_INVALIDARG for a command other than SW_HIDE, SW_SHOWNORMAL and SW_SHOW.
  HRESULT Show(UINT command) override;
  HRESULT Help(LPCOLESTR) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG* message) override;

  /// The popup with the instruments' commands and, while the host is connected, the
  /// catalogue's instruments by kind.
  void BuildPopup(QMenu& menu) const;
  /// Shows the popup at `screen` and runs the chosen command.
  void ShowPopup(const QPoint& screen);
  /// Runs a popup command.
  void RunCommand(int id);
  /// Refills the list with the loaded instruments' names.
  void FillList();
  void SetMenuTracker(MenuTracker tracker) { m_tracker = std::move(tracker); }
  /// The page's window while active.
  QWidget* Window() const { return m_widget; }
  QListWidget* List() const;
  CMyDoc* Document() const { return m_doc; }

 protected:
  ~CMyProperty() override;

 private:
  /// The list and the Edit button, at the page's own size until placed.
  QWidget* MakeWidget(QWidget* parent) override;
  /// E_UNEXPECTED while active or without a parent; the rectangle is optional.
  HRESULT CheckActivation(QWidget* parent, const RECT* rect) const override;
  /// Fills the list and shows the page.
  void OnActivated(const RECT* rect) override;
  /// Title "Patchyard4" (also the description), help file "HTML Help File Name", help
  /// context 3, the page's size (350 x 250 before activation).
  qtwindow::PageDescription Describe() const override;
  int SelectedIndex() const;

  CMyDoc* m_doc = nullptr;
  com::ComPtr<IUnknown> m_object;  ///< the edited object, held while the page has it
  MenuTracker m_tracker;
};

} // namespace synthhost
