# zolm_add_plugin(name SOURCES ... [LIBS ...])
# A plug-in module: a component module (zolm_add_module) built on the plug-in framework. Its
# entry points come from ZOLM_PLUGIN_MODULE (pluginsdk/PluginRegistration.h).
function(zolm_add_plugin name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  zolm_add_module(${name} SOURCES ${A_SOURCES} LIBS zolm_pluginsdk ${A_LIBS})
endfunction()
