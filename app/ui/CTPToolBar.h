#pragma once
// CTPToolBar: a transport tool bar whose whole face is the first property page of an outside
// transport-bar control. The bar creates the control by its class id, connects it to the
// bar's ITransportBarHost (which works on the bar's song), embeds the control's first page and
// from then on hands the song's state messages to the control as request records. Without a
// control the bar cannot be made (Create fails) and the frame drops it. [UI thread]

#include "app/ui/CTbToolBar.h"
#include "app/ui/TransportBarHost.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <functional>
#include <string>

namespace app {

class CTPToolBar final : public CTbToolBar {
 public:
  /// Creates the control of class `clsid` ("{...}"); `song` gives the bar's song.
  CTPToolBar(std::function<song::CVelmoDoc*()> song, const std::string& clsid,
             TransportBarHostContext context, bool hasCaption, QWidget* parent = nullptr);
  ~CTPToolBar() override;

  /// Connects the control and embeds its first page; false (nothing kept) when the bar has no
  /// control, the control lists no page or the page cannot be made.
  bool Create();
  bool HasControl() const { return static_cast<bool>(m_control); }

  /// Sends the control the request for a song notification `code` (0 to 9; others, and 6,
  /// send nothing). Code 8 is the position tick, code 9 carries the tempo.
  void QueryTransportControl(std::uint32_t code, std::intptr_t value);
  /// A state chosen by a frame command (0 to 6) for the page; a docked bar repaints at once.
  void SetControlState(DWORD state);
  /// The plug-in or pin frame that became active (null: another window) while floating.
  void SetActiveFrame(QWidget* frame);
  /// The size the page asks for in layout `mode` (LM_ bits); empty without a page.
  QSize CalcDynamicLayout(DWORD mode) const;

  /// The request code sent for a notification code, or 0 when none is sent.
  static DWORD RequestFor(std::uint32_t code);

  /// After floating: the page hears it, the bar stays on top without taking the activation.
  /// The frame also runs it for a bar that was floating when the program closed.
  void OnFloat() override;
  /// After docking: the page is sized for the dock side and hears the bar's style.
  void OnDock() override;

 private:
  bool CreatePage(const CLSID& pageClass);
  DWORD DockStyle() const;
  song::CVelmoDoc* Song() const { return m_song ? m_song() : nullptr; }

  com::ComPtr<IPropertyPage> m_page;
  com::ComPtr<ITransportBarPage> m_pageExtension;
  com::ComPtr<ITransportBarControl> m_control;
  std::function<song::CVelmoDoc*()> m_song;
  com::ComPtr<TransportBarHost> m_host;
  QWidget* m_face = nullptr;  ///< the page's parent inside the bar
  bool m_connected = false;
};

} // namespace app
