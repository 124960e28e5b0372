#pragma once
// CBlkDoc: the player client behind the track view's block pane and master-track section. The
// track view connects it to its own player over the song; the pane reads through its guards and
// time conversion, and the master-track plug-in reaches the view through it (tick and pixel
// queries, scrolling, status texts). Its views learn of the current tool by its state message
// (hint 2). [UI thread]

#include "player/client/CPlugDoc.h"
#include "pluginhost/ui/CMasterTrackGroup.h"

namespace views {

/// The view hint of the block document's state message.
inline constexpr LPARAM kBlockDocStateHint = 2;

class CBlkDoc final : public pluginclients::CPlugDoc, public pluginui::IMasterTrackOwner {
  DECLARE_DYNCREATE(CBlkDoc)

 public:
  CBlkDoc() = default;
  /// Takes the attached view off the view list first, so the view outlives the document.
  ~CBlkDoc() override;

  /// Remembers `view` as the attached view and adds it to the views.
  void AttachView(pluginclients::IClientView* view);
  pluginclients::IClientView* AttachedView() const { return m_attached; }

  /// The state message (the current tool) with `value` to every view, as hint 2; 1.
  int ViewSignal(BYTE value) override;

  // IMasterTrackOwner
  HRESULT QueryOwnerInterface(REFIID iid, void** object) override;
  HRESULT OutputEvent(tagMPEVENT* event, _MPASYNC_MODE mode) override;
  void SendToViews(UINT message, WPARAM wParam, LPARAM lParam) override;
  /// The tick-to-pixel (1127) and pixel-to-tick (1128) questions; -1 for any other.
  LONG AskViews(UINT message, WPARAM wParam) override;
  bool BroadcastValue(BYTE value) override;
  bool WriteStatusText(DWORD pane, const std::string& text) override;
  pluginclients::COMPSDoc* Document() override { return this; }

 private:
  pluginclients::IClientView* m_attached = nullptr;
};

} // namespace views
