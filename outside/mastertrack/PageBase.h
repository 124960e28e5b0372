#pragma once
// PageBase: what the module's two pages share over the property-page base: the edited
// plug-in. [UI thread]

#include "outside/mastertrack/CMasterTrackPlugin.h"
#include "platform/qtwindow/PropertyPageBase.h"

namespace mastertrack {

template <class... More>
class PageBase : public qtwindow::PropertyPageBase<More...> {
 public:
  /// One object: the plug-in (E_NOINTERFACE for another object); 0 forgets it.
  HRESULT SetObjects(ULONG count, IUnknown** objects) override {
    if (count == 0) {
      m_plugin = nullptr;
      return S_OK;
    }
    if (count != 1 || !objects) return E_UNEXPECTED;
    m_plugin = PluginOf(objects[0]);
    return m_plugin ? S_OK : E_NOINTERFACE;
  }

 protected:
  using qtwindow::PropertyPageBase<More...>::m_site;
  using qtwindow::PropertyPageBase<More...>::m_widget;

  CMasterTrackPlugin* m_plugin = nullptr;  ///< held by the host that gave it
};

} // namespace mastertrack
