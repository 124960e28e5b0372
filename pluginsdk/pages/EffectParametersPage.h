#pragma once
// EffectParametersPage: the property page of effects that bring no page of their own (the LV2
// effects among them). It shows each of the effect's numbered parameters as a named slider
// over the parameter's range; a moved slider marks the page dirty and tells the site, which
// applies it at once. The page host makes it itself (CLSID_EffectParametersPage), so every
// window that shows an effect's pages has it without a registration. [UI thread]

#include "platform/dmo/EffectParameters.h"
#include "platform/qtwindow/PropertyPageBase.h"

#include <vector>

class QSlider;

namespace pluginpages {

/// Slider steps over a parameter's range.
inline constexpr int kParameterSteps = 1000;

class EffectParametersPage final : public qtwindow::PropertyPageBase<> {
 public:
  /// One object with IEffectParameters (E_NOINTERFACE otherwise); 0 forgets it.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override;
  HRESULT IsPageDirty() override { return m_dirty.empty() ? S_FALSE : S_OK; }
  /// Sets every moved parameter on the effect.
  HRESULT Apply() override;

  /// The slider of parameter `index` while active, else null.
  QSlider* Slider(DWORD index) const;

 protected:
  /// A named slider per parameter.
  QWidget* MakeWidget(QWidget* parent) override;
  /// "Parameters".
  std::wstring Title() const override;
  /// 300 wide, 30 pixels a parameter high.
  SIZE Size() const override;

 private:
  std::vector<EffectParamInfo> ReadParameters() const;
  void OnSliderMoved(DWORD index, int position);

  com::ComPtr<IEffectParameters> m_parameters;
  std::vector<EffectParamInfo> m_infos;
  std::vector<DWORD> m_dirty;
};

} // namespace pluginpages
