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
#   cmake -DZOLM_INCLUDE_ROOT=<source tree> -DZOLM_INCLUDE_DECLARATION=<file> -P CheckFolderIncludes.cmake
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

# zolm_check_folder_includes(<source root> <declaration file>): checks the tree against the
# declaration; a FATAL_ERROR lists every offence, else a STATUS report gives the folder graph.
function(zolm_check_folder_includes root declaration)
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

  foreach(folder IN LISTS code_folders)
    if(folder IN_LIST ZOLM_TEST_FOLDERS OR NOT folder IN_LIST ZOLM_DECLARED_FOLDERS)
      continue()
    endif()
    set(used_${folder} "")
    foreach(file IN LISTS sources_${folder})
      if(file MATCHES "/(tests|e2e|fuzz)/")
        continue()
      endif()
      file(STRINGS ${root}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"/]+/")
      foreach(line IN LISTS includes)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
        string(REGEX REPLACE "/.*" "" target "${header}")
        if(NOT target IN_LIST code_folders)
          continue()  # a generated header or a system one that is written with quotes
        endif()
        if(header MATCHES "/(tests|e2e|fuzz)/" OR target IN_LIST ZOLM_TEST_FOLDERS)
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

  if(offences)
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
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zolm_check_folder_includes(${ZOLM_INCLUDE_ROOT} ${ZOLM_INCLUDE_DECLARATION})
endif()
