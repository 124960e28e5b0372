# The folder include check: every top folder declares the top folders its code may include
# (cmake/FolderIncludes.cmake), and configure fails when a file includes a folder outside its
# folder's line, when a line names a folder without a line of its own, or when the lines form a
# cycle. So each folder builds on the folders below it only, and no two folders include each
# other.
#
# Test code (a path below a tests/, e2e/ or fuzz/ folder) is not held to the lines: tests run
# the real modules of the folders above their own, and nothing but tests includes them, which
# the check enforces as well (library code including a test header fails).
#
# Included by the top CMakeLists.txt, or run as a script (the check's own tests):
#   cmake -DZOLM_INCLUDE_ROOT=<source tree> -DZOLM_INCLUDE_DECLARATION=<file>
#         [-DZOLM_LINK_TABLE=<table>] -P CheckFolderIncludes.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  cmake_policy(VERSION 3.25)
endif()

# zolm_folder(<folder> [<folder it may include> ...]): the declared line of one top folder.
macro(zolm_folder folder)
  list(APPEND ZOLM_DECLARED_FOLDERS ${folder})
  set(ZOLM_FOLDER_DEPS_${folder} ${ARGN})
endmacro()

# zolm_test_folder(<folder>): a top folder of tests only (benchmarks, fuzzers): it may include
# any folder and nothing includes it.
macro(zolm_test_folder folder)
  list(APPEND ZOLM_TEST_FOLDERS ${folder})
endmacro()

# Reports a cycle among the declared lines through `folder`, depth first. `path` is the chain of
# folders from the start; `result` is set to the cycle's text, or stays empty.
function(_zolm_find_cycle folder path result)
  list(FIND path ${folder} seen)
  if(NOT seen EQUAL -1)
    list(SUBLIST path ${seen} -1 loop)
    list(APPEND loop ${folder})
    list(JOIN loop " -> " text)
    set(${result} "${text}" PARENT_SCOPE)
    return()
  endif()
  get_property(done GLOBAL PROPERTY _ZOLM_ACYCLIC_${folder})
  if(done)
    return()
  endif()
  list(APPEND path ${folder})
  foreach(dep IN LISTS ZOLM_FOLDER_DEPS_${folder})
    _zolm_find_cycle(${dep} "${path}" found)
    if(found)
      set(${result} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _ZOLM_ACYCLIC_${folder} TRUE)
endfunction()

# Sets `result` to the path below `root` that an include names, for each spelling: "dir/x.h"
# and <dir/x.h> name a path below the root; "../dir/x.h" (or "./x.h") is resolved against the
# including file's folder `file_dir`. A relative include that leaves the tree gives "".
function(_zolm_included_path root file_dir line header result)
  if(line MATCHES "\"" AND header MATCHES "^\\.\\.?/")
    get_filename_component(resolved ${root}/${file_dir}/${header} ABSOLUTE)
    file(RELATIVE_PATH header ${root} ${resolved})
    if(header MATCHES "^\\.\\./")
      set(header "")
    endif()
  endif()
  set(${result} "${header}" PARENT_SCOPE)
endfunction()

# zolm_target_link(<folder> <target> <linked folder> <linked target>): one link of the link
# table (zolm_write_folder_links): `target`, defined in top folder `folder`, links `linked target`.
macro(zolm_target_link folder target linked_folder linked_target)
  list(APPEND ZOLM_TARGET_LINKS "${folder}|${target}|${linked_folder}|${linked_target}")
endmacro()

# Appends to `offences` (in the caller) every link of the table `links` from a target of one
# top folder to a target of a folder outside that folder's line.
macro(_zolm_check_folder_links links)
  set(ZOLM_TARGET_LINKS "")
  include(${links})
  foreach(link IN LISTS ZOLM_TARGET_LINKS)
    string(REPLACE "|" ";" link "${link}")
    list(GET link 0 link_folder)
    list(GET link 1 link_target)
    list(GET link 2 link_to_folder)
    list(GET link 3 link_to_target)
    if(NOT link_folder IN_LIST ZOLM_DECLARED_FOLDERS OR link_folder STREQUAL link_to_folder
       OR NOT link_to_folder IN_LIST ZOLM_DECLARED_FOLDERS)
      continue()
    endif()
    if(NOT link_to_folder IN_LIST ZOLM_FOLDER_DEPS_${link_folder})
      list(APPEND offences
        "${link_target} (${link_folder}/) links ${link_to_target}: ${link_folder}/ may not build on ${link_to_folder}/")
    endif()
  endforeach()
endmacro()

# zolm_check_folder_includes(<source root> <declaration file> [<link table>]): checks the tree's
# includes, and the links of the table if one is given, against the declaration; a FATAL_ERROR
# lists every offence, else a STATUS report gives the folder graph. Sets ZOLM_FOLDER_CHECK_INPUTS
# in the caller to the files the check read, for a build rule that runs it again when they change.
function(zolm_check_folder_includes root declaration)
  set(links "${ARGN}")
  get_filename_component(root ${root} ABSOLUTE)
  set(ZOLM_DECLARED_FOLDERS "")
  set(ZOLM_TEST_FOLDERS "")
  include(${declaration})
  set(offences "")

  # Every line names declared folders, and the lines are acyclic.
  foreach(folder IN LISTS ZOLM_DECLARED_FOLDERS)
    foreach(dep IN LISTS ZOLM_FOLDER_DEPS_${folder})
      if(NOT dep IN_LIST ZOLM_DECLARED_FOLDERS)
        list(APPEND offences "${folder} may include ${dep}, which has no line of its own")
      endif()
    endforeach()
  endforeach()
  if(NOT offences)
    foreach(folder IN LISTS ZOLM_DECLARED_FOLDERS)
      _zolm_find_cycle(${folder} "" cycle)
      if(cycle)
        list(APPEND offences "the folder lines form a cycle: ${cycle}")
        break()
      endif()
    endforeach()
  endif()

  # Every top folder with code has a line.
  file(GLOB entries RELATIVE ${root} ${root}/*)
  set(code_folders "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${root}/${entry} AND NOT entry MATCHES "^(\\.|build)")
      file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${root}
           ${root}/${entry}/*.h ${root}/${entry}/*.hpp ${root}/${entry}/*.cpp ${root}/${entry}/*.c
           ${root}/${entry}/*.inc)
      if(sources)
        list(APPEND code_folders ${entry})
        set(sources_${entry} ${sources})
        list(FILTER sources EXCLUDE REGEX "/(tests|e2e|fuzz)/")
        if(sources AND NOT entry IN_LIST ZOLM_DECLARED_FOLDERS AND NOT entry IN_LIST ZOLM_TEST_FOLDERS)
          list(APPEND offences "${entry}/ has no line in ${declaration}")
        endif()
      endif()
    endif()
  endforeach()

  set(inputs ${declaration} ${links})
  foreach(folder IN LISTS code_folders)
    if(folder IN_LIST ZOLM_TEST_FOLDERS OR NOT folder IN_LIST ZOLM_DECLARED_FOLDERS)
      continue()
    endif()
    list(TRANSFORM sources_${folder} PREPEND ${root}/ OUTPUT_VARIABLE folder_inputs)
    list(APPEND inputs ${folder_inputs})
    set(used_${folder} "")
    foreach(file IN LISTS sources_${folder})
      if(file MATCHES "/(tests|e2e|fuzz)/")
        continue()
      endif()
      get_filename_component(file_dir ${file} DIRECTORY)
      file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*(\"[^\"]+\"|<[^>]+>)")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" header "${line}")
        _zolm_included_path(${root} ${file_dir} "${line}" "${header}" included)
        string(REGEX REPLACE "/.*" "" target "${included}")
        if(NOT included MATCHES "/" OR NOT target IN_LIST code_folders)
          continue()  # a generated header, a system one, or a header beside the including file
        endif()
        if(included MATCHES "/(tests|e2e|fuzz)/" OR target IN_LIST ZOLM_TEST_FOLDERS)
          list(APPEND offences "${file} includes the test code ${header}")
        elseif(target STREQUAL folder)
          continue()
        elseif(NOT target IN_LIST ZOLM_FOLDER_DEPS_${folder})
          list(APPEND offences "${file} includes ${header}: ${folder}/ may not include ${target}/")
        else()
          list(APPEND used_${folder} ${target})
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(links)
    _zolm_check_folder_links(${links})
  endif()

  if(offences)
    list(REMOVE_DUPLICATES offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "Folder includes outside the declared lines (${declaration}):\n  ${text}\n"
                        "Move the code to the folder it belongs to, or declare the dependency "
                        "where it does not make a cycle.")
  endif()

  # The report: each folder's line with the folders it really includes.
  set(report "Folder include check passed; the folder graph (folder: folders it includes):")
  foreach(folder IN LISTS ZOLM_DECLARED_FOLDERS)
    if(folder IN_LIST code_folders)
      list(REMOVE_DUPLICATES used_${folder})
      list(SORT used_${folder})
      list(JOIN used_${folder} " " used)
      string(APPEND report "\n  ${folder}: ${used}")
      foreach(dep IN LISTS ZOLM_FOLDER_DEPS_${folder})
        if(NOT dep IN_LIST used_${folder})
          string(APPEND report " (${dep} declared, unused)")
        endif()
      endforeach()
    endif()
  endforeach()
  message(STATUS "${report}")
  set(ZOLM_FOLDER_CHECK_INPUTS ${inputs} PARENT_SCOPE)
endfunction()

# Collects the targets of `directory` and the folders below it into `var` (in the caller).
function(_zolm_targets_below directory var)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    _zolm_targets_below(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

# The top folder of `target` below `root`, or "" for a target of test code (made in a tests/, e2e/
# or fuzz/ folder, or marked ZOLM_TEST_CODE by cmake/ZolmTargets.cmake) or one made outside the
# top folders.
function(_zolm_target_folder root target var)
  set(${var} "" PARENT_SCOPE)
  get_target_property(imported ${target} IMPORTED)
  get_target_property(directory ${target} SOURCE_DIR)
  if(imported OR NOT directory)
    return()
  endif()
  file(RELATIVE_PATH directory ${root} ${directory})
  get_target_property(test ${target} ZOLM_TEST_CODE)
  if(test OR directory STREQUAL "" OR directory MATCHES "^(\\.\\.|cmake)(/|$)"
     OR "${directory}/" MATCHES "/(tests|e2e|fuzz)/")
    return()
  endif()
  string(REGEX REPLACE "/.*" "" folder "${directory}")
  set(${var} ${folder} PARENT_SCOPE)
endfunction()

# zolm_write_folder_links(<source root> <table>): writes every link between the libraries and
# programs of the top folders (not test code) to `table`, one zolm_target_link() a line, for
# zolm_check_folder_includes. Called once every folder has defined its targets.
function(zolm_write_folder_links root table)
  _zolm_targets_below(${root} targets)
  set(text "# Written by configure: the links between the top folders' targets.\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY|EXECUTABLE")
      continue()
    endif()
    _zolm_target_folder(${root} ${target} folder)
    if(NOT folder)
      continue()
    endif()
    set(linked "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(private ${target} LINK_LIBRARIES)
      list(APPEND linked ${private})
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    list(APPEND linked ${interface})
    foreach(item IN LISTS linked)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
      if(NOT TARGET "${item}")
        continue()
      endif()
      get_target_property(aliased ${item} ALIASED_TARGET)
      if(aliased)
        set(item ${aliased})
      endif()
      _zolm_target_folder(${root} ${item} linked_folder)
      if(linked_folder)
        string(APPEND text "zolm_target_link(${folder} ${target} ${linked_folder} ${item})\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${table} "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zolm_check_folder_includes(${ZOLM_INCLUDE_ROOT} ${ZOLM_INCLUDE_DECLARATION} ${ZOLM_LINK_TABLE})
endif()
