#pragma once
// The control object ("PATHPANE.PathpaneCtrl.1") that a host creates by class id: it makes the
// control's window under the host's window (a QWidget's address, as IControlWindow says),
// follows the rectangles it is given and answers the control's scripting members and the
// question of its property pages. [UI thread]

#include "content/navcontrol/CPathpaneCtrl.h"
#include "content/navcontrol/IPathpane.h"
#include "content/navcontrol/PathpaneServices.h"
#include "platform/com/ComObject.h"
#include "platform/com/ControlWindow.h"
#include "platform/com/PropertyPage.h"

#include <QPointer>

namespace navcontrol {

class PathpaneControl final : public com::ComObject<IControlWindow, IPathpaneCtrl, ISpecifyPropertyPages> {
 public:
  PathpaneControl();
  explicit PathpaneControl(PathpaneServices services);
  ~PathpaneControl() override;

  HRESULT CreateControlWindow(HWND parent, const RECT* rect, HWND* window) override;
  HRESULT SetControlRect(const RECT* rect) override;
  HRESULT DestroyControlWindow() override;

  HRESULT GetPictureProperty(int dispId, VARIANT* value) override;
  HRESULT PutPictureProperty(int dispId, const VARIANT* value) override;
  HRESULT GetNavigationObject(IUnknown** object) override;
  HRESULT UpdateView() override;
  /// The one page, CPathpanePropPage.
  HRESULT GetPages(CAUUID* pages) override;

  /// The control's window, or null.
  CPathpaneCtrl* Control() const { return m_control; }

 private:
  PathpaneServices m_services;
  QPointer<CPathpaneCtrl> m_control;
};

} // namespace navcontrol
