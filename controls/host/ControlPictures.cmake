# The pictures of a page-control module, painted at build time.
#
# zolm_control_pictures(module SOURCE painter.cpp FILES <type>/<id> ...)
#   paints them (zolm_paint_pictures) into this folder's build folder and remembers them;
# zolm_control_bundle(target module)
#   compiles them into `target` as the bundle ":/<module>". Call both in the same folder.
function(zolm_control_pictures module)
  cmake_parse_arguments(A "" "SOURCE" "FILES" ${ARGN})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/pictures)
  zolm_paint_pictures(${module}_paint_pictures SOURCE ${A_SOURCE} DIRECTORY ${folder} FILES ${A_FILES})
  list(TRANSFORM A_FILES PREPEND ${folder}/ OUTPUT_VARIABLE files)
  set_property(GLOBAL PROPERTY ZOLM_${module}_PICTURES ${files})
  set_property(GLOBAL PROPERTY ZOLM_${module}_PICTURE_FOLDER ${folder})
endfunction()

function(zolm_control_bundle target module)
  get_property(files GLOBAL PROPERTY ZOLM_${module}_PICTURES)
  get_property(folder GLOBAL PROPERTY ZOLM_${module}_PICTURE_FOLDER)
  qt_add_resources(${target} ${target}_${module}_pictures PREFIX /${module} BASE ${folder} FILES ${files})
  add_dependencies(${target} ${module}_paint_pictures_pictures)
endfunction()
