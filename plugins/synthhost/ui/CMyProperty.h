#pragma once
// CMyProperty: the soft-synth host's one property page. It lists the loaded instruments and,
// through a popup menu and keys, loads an instrument from the catalogue, deletes one, and
// opens or closes its editor window. Showing and hiding the page shows and hides every open
// editor with it. Keys act on typed characters only: c closes, d deletes, o opens the
// selected instrument's editor, and e, i and p show the popup (a key's own down and up codes
// do nothing, so that keys whose codes equal those characters, numpad 4 and F1, act not at
// all and a typed character acts once). [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"

#include <QPointer>
#include <QWidget>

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

class CMyProperty final : public com::ComObject<IPropertyPage> {
 public:
  /// Shows `menu` at `screen` and returns the chosen action (null: none). Tests replace it.
  using MenuTracker = std::function<QAction*(QMenu& menu, const QPoint& screen)>;

  CMyProperty();

  HRESULT SetPageSite(IPropertyPageSite* site) override;
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  HRESULT Deactivate() override;
  /// Title "Patchyard4", the page's size (350 x 250 before activation), help file "HTML Help
  /// File Name", help context 3.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(const RECT* rect) override;
  HRESULT IsPageDirty() override { return S_FALSE; }
  HRESULT Apply() override { return S_OK; }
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
  QWidget* Window() const { return m_dialog; }
  QListWidget* List() const;
  CMyDoc* Document() const { return m_doc; }

 protected:
  ~CMyProperty() override;

 private:
  int SelectedIndex() const;

  IPropertyPageSite* m_site = nullptr;
  CMyDoc* m_doc = nullptr;
  com::ComPtr<IUnknown> m_object;  ///< the edited object, held while the page has it
  QPointer<QWidget> m_dialog;
  MenuTracker m_tracker;
};

} // namespace synthhost
