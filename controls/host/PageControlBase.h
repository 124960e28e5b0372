#pragma once
// PageControlBase: what every page control object that shows one widget on a page does alike.
// It answers the scripting members' table and checks the arguments of property reads and
// writes, reads the object's extent from the page's parameters before the control's own
// properties, keeps or fixes the safety options, and makes and drops the widget as the
// container gives and takes the site. The control keeps its own members, properties and what
// it starts and stops with its widget. [UI thread]

#include "controls/host/ControlProperties.h"
#include "controls/host/ControlSafety.h"
#include "controls/host/ContentFetcher.h"
#include "controls/host/PageControl.h"
#include "controls/host/PageControlWidget.h"
#include "controls/host/PropertyBag.h"
#include "controls/host/ScriptMembers.h"
#include "platform/com/ComObject.h"
#include "platform/com/ObjectSafety.h"

#include <QPointer>
#include <QSize>

#include <span>
#include <type_traits>

namespace pagehost {

/// How a control answers a host that changes its safety options.
enum class SafetyChoice {
  Kept,      ///< it reports the options the host enabled (none at first)
  AlwaysAll  ///< it reports kSafeForAll whatever the host enables
};

/// `Widget` is the control's window class; `Interfaces` are all the
/// interfaces the object answers, in the order that makes the first its identity, and must
/// hold the four this base implements.
template <class Widget, class... Interfaces>
class PageControlBase : public com::ComObject<Interfaces...> {
  static_assert(std::is_base_of_v<PageControlWidget, Widget>, "a page control's window is a PageControlWidget");
  static_assert((std::is_same_v<Interfaces, IScriptMembers> || ...), "a page control answers IScriptMembers");
  static_assert((std::is_same_v<Interfaces, IPersistPropertyBag> || ...),
                "a page control answers IPersistPropertyBag");
  static_assert((std::is_same_v<Interfaces, IObjectSafety> || ...), "a page control answers IObjectSafety");
  static_assert((std::is_same_v<Interfaces, IPageControl> || ...), "a page control answers IPageControl");

 public:
  // IScriptMembers
  HRESULT GetMembers(const ScriptMember** members, UINT* count) final {
    return ListMembers(m_members, members, count);
  }
  /// Clears *value, then reads the control's property.
  HRESULT GetProperty(LONG dispId, VARIANT* value) final {
    if (!value) return E_POINTER;
    VariantClear(value);
    return ReadMember(dispId, *value);
  }
  HRESULT PutProperty(LONG dispId, const VARIANT* value) final {
    if (!value) return E_POINTER;
    return WriteMember(dispId, *value);
  }
  /// A control without methods keeps this answer.
  HRESULT CallMethod(LONG, const VARIANT*, UINT, VARIANT*) override { return DISP_E_MEMBERNOTFOUND; }

  // IPersistPropertyBag
  /// Reads _cx, _cy (the extent, 0.01 mm), then the control's own properties.
  HRESULT Load(IPropertyBag* bag, IUnknown*) final {
    if (!bag) return E_POINTER;
    ReadBagExtent(bag, m_extent);
    if (m_window) m_window->SetNaturalSize(m_extent);
    LoadProperties(bag);
    return S_OK;
  }

  // IObjectSafety: safe for every caller and all data.
  HRESULT GetInterfaceSafetyOptions(REFIID, DWORD* supported, DWORD* enabled) final {
    return ReportSafetyOptions(m_safetyEnabled, supported, enabled);
  }
  /// E_FAIL for options beyond kSafeForAll.
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) final {
    if (mask & ~kSafeForAll) return E_FAIL;
    if (m_safety == SafetyChoice::Kept) m_safetyEnabled = ChangedSafetyOptions(m_safetyEnabled, mask, enabled);
    return S_OK;
  }

  // IPageControl
  /// Lets the old site go first; then makes the widget at the page's extent under the new
  /// site's parent and lets the control start on it.
  HRESULT SetSite(const PageControlSite* site) final {
    LeaveSite();
    if (!site) return S_OK;
    if (!site->parent) return E_INVALIDARG;
    m_fetcher = site->fetcher;
    m_window = MakeWidget(site->parent);
    m_window->SetNaturalSize(m_extent);
    EnterSite();
    return S_OK;
  }
  QWidget* GetWidget() final { return m_window; }

 protected:
  PageControlBase(std::span<const ScriptMember> members, SafetyChoice safety, QSize extent)
      : m_extent(extent),
        m_members(members),
        m_safety(safety),
        m_safetyEnabled(safety == SafetyChoice::AlwaysAll ? kSafeForAll : 0) {}

  /// Reads member `dispId` into the cleared `value`; DISP_E_MEMBERNOTFOUND for no such property.
  virtual HRESULT ReadMember(LONG dispId, VARIANT& value) = 0;
  /// Writes member `dispId`; DISP_E_TYPEMISMATCH for a value of another type.
  virtual HRESULT WriteMember(LONG dispId, const VARIANT& value) = 0;
  /// Reads the control's own properties from the page's parameters, in its order.
  virtual void LoadProperties(IPropertyBag* bag) = 0;
  /// Makes the control's widget under `parent`, not yet shown.
  virtual Widget* MakeWidget(QWidget* parent) = 0;
  /// Shows the new widget and starts what runs while the control has a site.
  virtual void EnterSite() = 0;
  /// Stops what runs with the site, destroys the widget and forgets the fetcher; also when
  /// there is no site.
  virtual void LeaveSite() = 0;

  QSize m_extent;
  ContentFetcher* m_fetcher = nullptr;  ///< the site's, which goes with it
  QPointer<Widget> m_window;

 private:
  std::span<const ScriptMember> m_members;
  SafetyChoice m_safety;
  DWORD m_safetyEnabled;
};

} // namespace pagehost
