#pragma once
// CRowSettingsPage: the settings of the tempo row, its height in pixels, in a spin box. A
// change makes the page dirty (the dialog's Apply lights up); Apply gives the plug-in the new
// height. [UI thread]

#include "outside/mastertrack/PageBase.h"

namespace mastertrack {

class CRowSettingsPage final : public PageBase<> {
 public:
  HRESULT IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
  HRESULT Apply() override;

 protected:
  QWidget* MakeWidget(QWidget* parent) override;
  std::wstring Title() const override { return L"Tempo Row"; }
  SIZE Size() const override { return SIZE{240, 64}; }

 private:
  bool m_dirty = false;
};

} // namespace mastertrack
