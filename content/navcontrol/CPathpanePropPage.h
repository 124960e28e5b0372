#pragma once
// CPathpanePropPage ("PATHPANE.PathpanePropPage.1"): the control's one property page, "General",
// which offers no settings: its only content is a placeholder text. [UI thread]

#include "platform/qtwindow/PropertyPageBase.h"

namespace navcontrol {

class CPathpanePropPage final : public qtwindow::PropertyPageBase<> {
 public:
  /// Edits nothing: S_OK for any objects.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  /// E_POINTER without a rectangle, E_UNEXPECTED while not active.
  HRESULT Move(const RECT* rect) override;

  QWidget* Window() const { return m_widget; }

 private:
  /// The placeholder text.
  QWidget* MakeWidget(QWidget* parent) override;
  /// E_POINTER without a parent (a QWidget's address) or rectangle; E_UNEXPECTED when active
  /// already.
  HRESULT CheckActivation(QWidget* parent, const RECT* rect) const override;
  /// Shows the page.
  void OnActivated(const RECT* rect) override;
  /// Title "General" and the page's size; no description or help file.
  qtwindow::PageDescription Describe() const override;
};

} // namespace navcontrol
