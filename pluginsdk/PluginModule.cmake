# zolm_add_plugin(name SOURCES ... [LIBS ...] [RESOURCES files ...] [RESOURCE_BASE dir])
# A plug-in module: a component module (zolm_add_module) built on the plug-in framework, both
# libraries linked. Its entry points come from ZOLM_PLUGIN_MODULE
# (pluginsdk/PluginRegistration.h), its application from ZOLM_PLUGIN_APP
# (pluginsdk/CPluginModuleApp.h). RESOURCES (paths "<type>/<id>" below RESOURCE_BASE, by
# default the calling folder) become the module's compiled-in bundle under ":/<name>".
function(zolm_add_plugin name)
  cmake_parse_arguments(A "" "RESOURCE_BASE" "SOURCES;LIBS;RESOURCES" ${ARGN})
  zolm_add_module(${name} SOURCES ${A_SOURCES} LIBS zolm_pluginsdk_ui zolm_pluginsdk ${A_LIBS})
  if(A_RESOURCES)
    if(NOT A_RESOURCE_BASE)
      set(A_RESOURCE_BASE ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    qt_add_resources(${name} ${name}_bundle PREFIX /${name} BASE ${A_RESOURCE_BASE}
      FILES ${A_RESOURCES})
  endif()
endfunction()

# zolm_add_resource_library(target module FILES ... [BASE dir] [DESTINATION dir])
# Builds "<module>Res.rcc", a plug-in's resource library (paths "<type>/<id>" below BASE),
# into DESTINATION (default: the modules' folder) as part of `target`.
function(zolm_add_resource_library target module)
  cmake_parse_arguments(A "" "BASE;DESTINATION" "FILES" ${ARGN})
  if(NOT A_BASE)
    set(A_BASE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT A_DESTINATION)
    set(A_DESTINATION ${CMAKE_BINARY_DIR}/bin)
  endif()
  set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${module}Res.qrc)
  set(entries "")
  set(inputs "")
  foreach(file IN LISTS A_FILES)
    file(RELATIVE_PATH alias ${A_BASE} ${A_BASE}/${file})
    string(APPEND entries "    <file alias=\"${alias}\">${A_BASE}/${file}</file>\n")
    list(APPEND inputs ${A_BASE}/${file})
  endforeach()
  # Written only when its text changes, so that configuring again rebuilds no library.
  file(CONFIGURE OUTPUT ${qrc} CONTENT "<RCC>\n  <qresource prefix=\"/\">\n${entries}  </qresource>\n</RCC>\n" @ONLY)
  set(output ${A_DESTINATION}/${module}Res.rcc)
  add_custom_command(OUTPUT ${output}
    COMMAND Qt6::rcc --binary -o ${output} ${qrc}
    DEPENDS ${inputs} ${qrc}
    COMMENT "Resource library ${module}Res.rcc")
  add_custom_target(${target}_${module}_rcc DEPENDS ${output})
  add_dependencies(${target} ${target}_${module}_rcc)
endfunction()

# zolm_paint_pictures(generator SOURCE file.cpp DIRECTORY dir FILES <type>/<id> ...)
# Pictures painted at build time: the program `generator`, built from SOURCE with Qt Gui, is
# run as `generator <dir>` and writes each listed file below `dir`. The files are marked as
# generated, so that zolm_add_plugin(RESOURCES ... RESOURCE_BASE dir) and
# zolm_add_resource_library(FILES ... BASE dir) in the same folder take them.
function(zolm_paint_pictures generator)
  cmake_parse_arguments(A "" "SOURCE;DIRECTORY" "FILES" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Gui)
  add_executable(${generator} ${A_SOURCE})
  target_link_libraries(${generator} PRIVATE Qt6::Gui)
  zolm_warnings(${generator})
  zolm_build_tool(${generator})
  set(outputs "")
  foreach(file IN LISTS A_FILES)
    list(APPEND outputs ${A_DIRECTORY}/${file})
  endforeach()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:${generator}> ${A_DIRECTORY}
    DEPENDS ${generator}
    COMMENT "Painting the pictures of ${generator}")
  set_source_files_properties(${outputs} PROPERTIES GENERATED TRUE)
  add_custom_target(${generator}_pictures DEPENDS ${outputs})
endfunction()
