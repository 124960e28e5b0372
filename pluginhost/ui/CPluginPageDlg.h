#pragma once
// CPluginPageDlg: the modal dialog with the property pages of a plug-in item that the program
// drives itself (a plug-in wrapper's item). Every page the item names is made at opening, one
// tab each; a page that cannot be had ends the dialog with message 61705 before it shows. The
// caption is the active page's title, the icon the class's registered one. OK and Cancel sit
// under the page; the layout is a virtual operation for dialogs that add buttons. [UI thread]

#include "pluginhost/clients/CPluginWrapper.h"
#include "pluginhost/ui/PluginWindowHooks.h"
#include "pluginsdk/pages/PageDialog.h"

namespace pluginui {

/// The unused Audition button's control id.
inline constexpr int kIdAudition = 1056;

class CPluginPageDlg : public pluginpages::PageDialog {
 public:
  CPluginPageDlg(pluginclients::CPluginItem& item, pluginclients::CPluginWrapper* wrapper,
                 QWidget* parent = nullptr, PluginWindowHooks hooks = {});

  /// Makes the pages and activates the first; false (message 61705 shown, pages given back)
  /// when the item has no pages or one cannot be made or activated.
  virtual bool OnInitDialog();
  /// OnInitDialog, then the dialog modally; true for OK.
  bool RunModal();

  int ButtonWidth() const { return m_buttonWidth; }
  int ButtonHeight() const { return m_buttonHeight; }

 protected:
  /// Places OK and Cancel 7 pixels above the bottom of `client`, Cancel centred (shifted by
  /// half of (button count - 2) button widths), OK one button width plus 2 to its left.
  virtual void LayoutButtons(const QRect& client);
  void OnHelp() override;
  void resizeEvent(QResizeEvent* event) override;

  pluginclients::CPluginItem& Item() { return m_item; }
  pluginclients::CPluginWrapper* Wrapper() { return m_wrapper; }
  int m_buttonCount = 2;

 private:
  void OnActivated(int index);

  pluginclients::CPluginItem& m_item;
  pluginclients::CPluginWrapper* m_wrapper;
  PluginWindowHooks m_hooks;
  int m_buttonWidth = 0;
  int m_buttonHeight = 0;
  bool m_open = false;
};

/// The page dialog a plug-in wrapper runs: CPluginPageDlg over `parent`.
class PluginPageDialogRunner final : public pluginclients::IPluginPageDialog {
 public:
  explicit PluginPageDialogRunner(QWidget* parent = nullptr) : m_parent(parent) {}
  bool RunModal(pluginclients::CPluginItem& item, pluginclients::CPluginWrapper& wrapper) override;

 private:
  QWidget* m_parent;
};

} // namespace pluginui
