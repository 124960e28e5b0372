# Programs that the build runs to make data (the voice data converter, the picture painters).
#
# Such a program is built optimised and without the sanitizers in every build: under
# AddressSanitizer, unoptimised, the voice data converter alone took most of a warm sanitizer
# build. In a sanitizer build its libraries are therefore copies built the same way
# (<library>_tool); the libraries' own tests still run the instrumented ones. Whether a target is
# such a program or copy is its ZOLM_BUILD_TOOL property, which switches the sanitizers' options
# off (cmake/ZolmTargets.cmake).

# The options a target gets unless it is a build tool, and those it gets if it is one.
set(ZOLM_INSTRUMENTED "$<NOT:$<BOOL:$<TARGET_PROPERTY:ZOLM_BUILD_TOOL>>>")
add_compile_options("$<$<BOOL:$<TARGET_PROPERTY:ZOLM_BUILD_TOOL>>:-O2>")

# zolm_build_tool(target): `target`, an executable, is a build tool. Its libraries are taken as
# they are when every folder has been read, so those it links later count too. The copies are
# made then, in the top folder, so every imported library they link must be seen there: one
# found in the top folder, or a global one.
function(zolm_build_tool target)
  set_target_properties(${target} PROPERTIES ZOLM_BUILD_TOOL ON)
  if(ZOLM_SANITIZE)
    set_property(GLOBAL APPEND PROPERTY ZOLM_BUILD_TOOLS ${target})
  endif()
endfunction()

# zolm_tool_library(library var): what a build tool links instead of `library`: the copy of a
# library of this tree built as tools are, or `library` itself where it is none (a system or
# Qt library, a linker flag).
function(zolm_tool_library library var)
  set(${var} ${library} PARENT_SCOPE)
  if(NOT TARGET ${library})
    if(library MATCHES "^\\$<LINK_ONLY:(.+)>$")
      zolm_tool_library(${CMAKE_MATCH_1} copy)
      set(${var} "$<LINK_ONLY:${copy}>" PARENT_SCOPE)
    elseif(library MATCHES "::")
      message(FATAL_ERROR "zolm_tool_library: ${library} is not seen in ${CMAKE_CURRENT_SOURCE_DIR}, "
        "where a build tool's libraries are copied: find it there or make it global")
    endif()
    return()
  endif()
  get_target_property(aliased ${library} ALIASED_TARGET)
  if(aliased)
    set(library ${aliased})
  endif()
  get_target_property(imported ${library} IMPORTED)
  get_target_property(type ${library} TYPE)
  if(imported OR type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  set(copy ${library}_tool)
  set(${var} ${copy} PARENT_SCOPE)
  if(TARGET ${copy})
    return()
  endif()
  if(NOT type MATCHES "^(STATIC|SHARED|OBJECT)_LIBRARY$")
    message(FATAL_ERROR "zolm_tool_library: a build tool links ${library}, a ${type}")
  endif()
  string(REPLACE "_LIBRARY" "" kind ${type})

  # Its sources as absolute paths: a relative one is below the library's source folder, or below
  # its build folder where the build generates it.
  get_target_property(source_dir ${library} SOURCE_DIR)
  get_target_property(binary_dir ${library} BINARY_DIR)
  get_target_property(sources ${library} SOURCES)
  set(absolute_sources "")
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      message(FATAL_ERROR "zolm_tool_library: ${library} has the computed source ${source}")
    elseif(NOT IS_ABSOLUTE ${source})
      if(EXISTS ${source_dir}/${source})
        set(source ${source_dir}/${source})
      else()
        set(source ${binary_dir}/${source})
      endif()
    endif()
    list(APPEND absolute_sources ${source})
  endforeach()
  add_library(${copy} ${kind} EXCLUDE_FROM_ALL ${absolute_sources})

  foreach(property IN ITEMS
      INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
      INTERFACE_COMPILE_DEFINITIONS COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS COMPILE_FEATURES
      INTERFACE_COMPILE_FEATURES LINK_OPTIONS INTERFACE_LINK_OPTIONS POSITION_INDEPENDENT_CODE
      CXX_VISIBILITY_PRESET VISIBILITY_INLINES_HIDDEN LIBRARY_OUTPUT_DIRECTORY DEFINE_SYMBOL)
    get_property(set TARGET ${library} PROPERTY ${property} SET)
    if(set)
      get_target_property(value ${library} ${property})
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  set_target_properties(${copy} PROPERTIES ZOLM_BUILD_TOOL ON)

  # What it links, each in its tools' form; what it hands on to its users stays handed on.
  get_target_property(linked ${library} LINK_LIBRARIES)
  get_target_property(handed_on ${library} INTERFACE_LINK_LIBRARIES)
  foreach(list_name IN ITEMS linked handed_on)
    set(copies "")
    foreach(item IN LISTS ${list_name})
      if(item MATCHES "NOTFOUND$")
        continue()
      endif()
      zolm_tool_library(${item} item_copy)
      list(APPEND copies ${item_copy})
    endforeach()
    set(${list_name} ${copies})
  endforeach()
  set_property(TARGET ${copy} PROPERTY LINK_LIBRARIES "${linked}")
  set_property(TARGET ${copy} PROPERTY INTERFACE_LINK_LIBRARIES "${handed_on}")
endfunction()

# Every build tool of a sanitizer build links the copies of its libraries.
function(zolm_link_build_tools)
  get_property(tools GLOBAL PROPERTY ZOLM_BUILD_TOOLS)
  foreach(tool IN LISTS tools)
    get_target_property(linked ${tool} LINK_LIBRARIES)
    set(copies "")
    foreach(item IN LISTS linked)
      zolm_tool_library(${item} item_copy)
      list(APPEND copies ${item_copy})
    endforeach()
    set_property(TARGET ${tool} PROPERTY LINK_LIBRARIES "${copies}")
  endforeach()
endfunction()
if(ZOLM_SANITIZE)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zolm_link_build_tools)
endif()
