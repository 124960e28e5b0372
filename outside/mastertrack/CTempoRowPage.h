#pragma once
// CTempoRowPage: the master-track plug-in's page, the strip itself. Its one item, "Tempo",
// draws the song's tempo at every bar where the track view's time line puts it; its one
// entry opens the row's settings. [UI thread]

#include "outside/mastertrack/PageBase.h"
#include "pluginhost/ui/MasterTrackInterfaces.h"

namespace mastertrack {

inline constexpr DWORD kTempoItem = 1;
inline constexpr DWORD kRowSettingsEntry = 1;
inline constexpr LONG kTicksPerBar = 3840;

class CTempoRowPage final : public PageBase<IMasterTrackPage> {
 public:
  HRESULT ActivateItem(DWORD id, LONG* height) override;
  HRESULT DeactivateItem(DWORD id, LONG* height) override;
  HRESULT SetScale(LONG) override;
  HRESULT Scroll(LONG, LONG) override;
  HRESULT OnViewPoint(LONG, LONG, DWORD) override { return S_OK; }
  HRESULT GetObject(IUnknown** object) override;
  HRESULT GetItem(BYTE index, MasterTrackText* item) override;
  HRESULT GetEntry(BYTE index, MasterTrackText* entry) override;
  HRESULT GetEntrySettings(DWORD id, DWORD words[4], IUnknown** object) override;
  HRESULT Refresh() override;
  HRESULT SetViewState(const MasterTrackViewState*) override { return S_OK; }

  bool TempoShown() const { return m_shown; }
  /// The bars' ticks and pixels where the row draws a value, from the host.
  std::vector<std::pair<LONG, LONG>> BarPositions() const;

 protected:
  QWidget* MakeWidget(QWidget* parent) override;
  std::wstring Title() const override { return L"Master Track"; }
  SIZE Size() const override { return SIZE{640, 0}; }

 private:
  /// Shows or hides the row; *height is the strip's change.
  HRESULT ShowRow(DWORD id, bool on, LONG* height);

  bool m_shown = false;
};

} // namespace mastertrack
