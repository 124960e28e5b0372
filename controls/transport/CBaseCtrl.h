#pragma once
// CBaseCtrl: the base of a page control whose panel is a frame and view made by its module's
// template. A size change of the control resizes the frame; the control answers the page's
// scripting-safety question (IObjectSafety) as safe for every interface and option.
//
// The safety interface's IUnknown is the control object's (SetControllingUnknown, the concrete
// control's component object); without one it answers for itself and counts nothing.
// [UI thread]

#include "controls/transport/CBaseFrame.h"
#include "platform/com/ObjectSafety.h"

#include <QPointer>
#include <QWidget>

namespace transport {

class CBaseCtrl : public QWidget {
 public:
  explicit CBaseCtrl(QWidget* parent = nullptr);
  ~CBaseCtrl() override;
  CBaseCtrl(const CBaseCtrl&) = delete;
  CBaseCtrl& operator=(const CBaseCtrl&) = delete;

  /// The control's class id; the base has none (E_FAIL).
  virtual HRESULT GetClassID(CLSID* classId);
  /// The string id of the user-type name; the base 0.
  virtual UINT GetUserTypeNameID() { return 0; }
  /// The control's miscellaneous status bits; the base 0.
  virtual DWORD GetMiscStatus() { return 0; }

  /// The control's IObjectSafety (no reference added).
  IObjectSafety* ObjectSafety() { return &m_safety; }
  /// The object whose IUnknown the safety interface delegates to (not owned; null: none).
  void SetControllingUnknown(IUnknown* outer) { m_safety.m_outer = outer; }

  /// The panel's frame, or null (set by the concrete control from CreateFrame); a child
  /// widget that goes with the control, forgotten when it goes.
  QPointer<CBaseFrame> m_pFrame;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Safety final : IObjectSafety {
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetInterfaceSafetyOptions(REFIID iid, DWORD* supported, DWORD* enabled) override;
    HRESULT SetInterfaceSafetyOptions(REFIID iid, DWORD mask, DWORD enabled) override;
    IUnknown* m_outer = nullptr;
    DWORD m_enabled = 0;
  };
  Safety m_safety;
};

} // namespace transport
