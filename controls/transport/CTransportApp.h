#pragma once
// CTransportApp: the transport control module's application: its resource library, its
// template of CDeckbarDocument, CMainFrame and CDeckbarView, and the frames it makes for the
// controls, each with its panel view updated once. [UI thread]

#include "controls/transport/CBaseCtrlApp.h"

namespace transport {

class CTransportApp final : public CBaseCtrlApp {
 public:
  CTransportApp();

  /// String 6031 of the module's own table.
  std::string GetResourceDllName() override;
  /// The frame with its panel view, which then joins its document and shows the player's
  /// state.
  CBaseFrame* CreateFrame(QWidget* parent, CBaseDoc* document) override;

 protected:
  void CreateTemplate() override;
};

} // namespace transport
