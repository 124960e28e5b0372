/*
 * Keeps the process-wide application hook, with a plain base-class object as fallback.
 */
#include "pluginhost/PluginApplication.h"

#include "platform/sys/ServiceSlot.h"

namespace pluginhost {

namespace {

// Defined ahead of the slot that refers to it.
IPluginApplication g_noApplication;
sys::ServiceSlot<IPluginApplication> g_application(g_noApplication);

} // namespace

IPluginApplication& GetPluginApplication() { return g_application.Get(); }

IPluginApplication* SetPluginApplication(IPluginApplication* application) {
  return g_application.Set(application);
}

} // namespace pluginhost
