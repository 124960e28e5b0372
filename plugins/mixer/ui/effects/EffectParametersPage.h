#pragma once
// EffectParametersPage: the property page of effects that bring no page of their own. It
// shows each of the effect's numbered parameters as a named slider over the parameter's
// range; a moved slider marks the page dirty and tells the site, which applies it at once.
// [UI thread]

#include "platform/com/ComObject.h"
#include "platform/com/PropertyPage.h"
#include "platform/dmo/EffectParameters.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QSlider;

namespace mixerui {

/// Slider steps over a parameter's range.
inline constexpr int kParameterSteps = 1000;

class EffectParametersPage final : public com::ComObject<IPropertyPage> {
 public:
  HRESULT SetPageSite(IPropertyPageSite* site) override;
  HRESULT Activate(HWND parent, const RECT* rect, BOOL modal) override;
  HRESULT Deactivate() override;
  /// Title "Parameters"; 300 wide, 30 pixels a parameter high.
  HRESULT GetPageInfo(PROPPAGEINFO* info) override;
  /// One object with IEffectParameters (E_NOINTERFACE otherwise); 0 forgets it.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT Show(UINT command) override;
  HRESULT Move(const RECT* rect) override;
  HRESULT IsPageDirty() override { return m_dirty.empty() ? S_FALSE : S_OK; }
  /// Sets every moved parameter on the effect.
  HRESULT Apply() override;
  HRESULT Help(LPCOLESTR) override { return E_NOTIMPL; }
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }

  /// The slider of parameter `index` while active, else null.
  QSlider* Slider(DWORD index) const;

 protected:
  ~EffectParametersPage() override;

 private:
  std::vector<EffectParamInfo> ReadParameters() const;
  void OnSliderMoved(DWORD index, int position);

  com::ComPtr<IPropertyPageSite> m_site;
  com::ComPtr<IEffectParameters> m_parameters;
  std::vector<EffectParamInfo> m_infos;
  std::vector<DWORD> m_dirty;
  QPointer<QWidget> m_widget;
};

} // namespace mixerui
