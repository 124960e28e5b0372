# The folder include check: every top folder declares the top folders its code may include
# (cmake/FolderIncludes.cmake), and configure fails when a file includes a folder outside its
# folder's line, when a line names a folder without a line of its own, or when the lines form a
# cycle. So each folder builds on the folders below it only, and no two folders include each
# other. A folder's own component folders can have lines of their own among each other
# (zolm_subfolder), checked the same way one level down.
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
# The lines are kept by prefix: ZOLM_DECLARED_FOLDERS_<prefix> lists the folders below `prefix`
# ("" for the top folders, "<parent>/" for the folders of a top folder), and
# ZOLM_FOLDER_DEPS_<prefix><folder> is one folder's line.
macro(zolm_folder folder)
  list(APPEND ZOLM_DECLARED_FOLDERS_ ${folder})
  set(ZOLM_FOLDER_DEPS_${folder} ${ARGN})
endmacro()

# zolm_subfolder(<parent> <folder> [<sibling it may include> ...]): the declared line of one
# folder inside the top folder `parent`, naming the sibling folders it may include.
macro(zolm_subfolder parent folder)
  if(NOT ${parent} IN_LIST ZOLM_FOLDER_PARENTS)
    list(APPEND ZOLM_FOLDER_PARENTS ${parent})
  endif()
  list(APPEND ZOLM_DECLARED_FOLDERS_${parent}/ ${folder})
  set(ZOLM_FOLDER_DEPS_${parent}/${folder} ${ARGN})
endmacro()

# zolm_test_folder(<folder>): a top folder of tests only (benchmarks, fuzzers): it may include
# any folder and nothing includes it.
macro(zolm_test_folder folder)
  list(APPEND ZOLM_TEST_FOLDERS ${folder})
endmacro()

# Reports a cycle among the declared lines of the folders below `prefix` ("" for the top
# folders, "<parent>/" one level down) through `folder`, depth first. `path` is the chain of
# folders from the start; `result` is set to the cycle's text, or stays empty.
function(_zolm_find_cycle prefix folder path result)
  list(FIND path ${folder} seen)
  if(NOT seen EQUAL -1)
    list(SUBLIST path ${seen} -1 loop)
    list(APPEND loop ${folder})
    list(JOIN loop " -> " text)
    set(${result} "${text}" PARENT_SCOPE)
    return()
  endif()
  get_property(done GLOBAL PROPERTY _ZOLM_ACYCLIC_${prefix}${folder})
  if(done)
    return()
  endif()
  list(APPEND path ${folder})
  foreach(dep IN LISTS ZOLM_FOLDER_DEPS_${prefix}${folder})
    _zolm_find_cycle("${prefix}" ${dep} "${path}" found)
    if(found)
      set(${result} "${found}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _ZOLM_ACYCLIC_${prefix}${folder} TRUE)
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

# Sets `result` to the folder below `prefix` that the path `path` (below the root; a folder's own
# path ends in "/") lies in, or "" when the path is not below `prefix` or lies directly in it.
function(_zolm_folder_of prefix path result)
  set(folder "")
  string(LENGTH "${prefix}" length)
  string(SUBSTRING "${path}" 0 ${length} start)
  if(start STREQUAL prefix)
    string(SUBSTRING "${path}" ${length} -1 rest)
    if(rest MATCHES "^([^/]+)/")
      set(folder ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${result} "${folder}" PARENT_SCOPE)
endfunction()

# zolm_target_link(<directory> <target> <linked directory> <linked target>): one link of the link
# table (zolm_write_folder_links): `target`, defined in `directory` (below the source root),
# links `linked target`, defined in `linked directory`.
macro(zolm_target_link directory target linked_directory linked_target)
  list(APPEND ZOLM_TARGET_LINKS "${directory}|${target}|${linked_directory}|${linked_target}")
endmacro()

# Appends to `level_offences` (in the caller) every link of the table `links` from a target of
# one of the folders `declared` below `prefix` to a target of a sibling folder outside the first
# folder's line.
macro(_zolm_check_folder_links prefix links)
  set(ZOLM_TARGET_LINKS "")
  include(${links})
  foreach(link IN LISTS ZOLM_TARGET_LINKS)
    string(REPLACE "|" ";" link "${link}")
    list(GET link 0 link_directory)
    list(GET link 1 link_target)
    list(GET link 2 link_to_directory)
    list(GET link 3 link_to_target)
    _zolm_folder_of("${prefix}" ${link_directory}/ link_folder)
    _zolm_folder_of("${prefix}" ${link_to_directory}/ link_to_folder)
    if(NOT link_folder IN_LIST declared OR link_folder STREQUAL link_to_folder
       OR NOT link_to_folder IN_LIST declared)
      continue()
    endif()
    if(NOT link_to_folder IN_LIST ZOLM_FOLDER_DEPS_${prefix}${link_folder})
      string(CONCAT offence "${link_target} (${prefix}${link_folder}/) links ${link_to_target}: "
                            "${prefix}${link_folder}/ may not build on ${prefix}${link_to_folder}/")
      list(APPEND level_offences "${offence}")
    endif()
  endforeach()
endmacro()

# Checks the includes of the folders below `prefix` ("" for the top folders, "<parent>/" for the
# folders of one top folder), and the links of the table `links` if given, against their declared
# lines. Appends to the caller's `offences`, `inputs` (the files read) and `report` (each folder's
# line with the sibling folders it really includes).
function(_zolm_check_level root prefix links)
  set(declared ${ZOLM_DECLARED_FOLDERS_${prefix}})
  set(level_offences "")

  # Every line names declared folders, and the lines are acyclic.
  foreach(folder IN LISTS declared)
    foreach(dep IN LISTS ZOLM_FOLDER_DEPS_${prefix}${folder})
      if(NOT dep IN_LIST declared)
        list(APPEND level_offences
          "${prefix}${folder} may include ${prefix}${dep}, which has no line of its own")
      endif()
    endforeach()
  endforeach()
  if(NOT level_offences)
    foreach(folder IN LISTS declared)
      _zolm_find_cycle("${prefix}" ${folder} "" cycle)
      if(cycle)
        list(APPEND level_offences "the folder lines form a cycle: ${cycle}")
        break()
      endif()
    endforeach()
  endif()

  # Every folder with code has a line.
  file(GLOB entries RELATIVE ${root}/${prefix} ${root}/${prefix}*)
  set(code_folders "")
  foreach(entry IN LISTS entries)
    set(dir ${root}/${prefix}${entry})
    if(IS_DIRECTORY ${dir} AND NOT entry MATCHES "^(\\.|build)")
      file(GLOB_RECURSE sources LIST_DIRECTORIES false RELATIVE ${root}
           ${dir}/*.h ${dir}/*.hpp ${dir}/*.cpp ${dir}/*.c ${dir}/*.inc)
      if(sources)
        list(APPEND code_folders ${entry})
        set(sources_${entry} ${sources})
        list(FILTER sources EXCLUDE REGEX "/(tests|e2e|fuzz)/")
        if(sources AND NOT entry IN_LIST declared AND NOT entry IN_LIST ZOLM_TEST_FOLDERS)
          list(APPEND level_offences "${prefix}${entry}/ has no line in ${declaration}")
        endif()
      endif()
    endif()
  endforeach()

  set(level_inputs "")
  foreach(folder IN LISTS code_folders)
    if(folder IN_LIST ZOLM_TEST_FOLDERS OR NOT folder IN_LIST declared)
      continue()
    endif()
    list(TRANSFORM sources_${folder} PREPEND ${root}/ OUTPUT_VARIABLE folder_inputs)
    list(APPEND level_inputs ${folder_inputs})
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
        _zolm_folder_of("${prefix}" "${included}" target)
        if(NOT included MATCHES "/" OR NOT target IN_LIST code_folders)
          continue()  # a generated header, a system one, or a header beside the including file
        endif()
        if(included MATCHES "/(tests|e2e|fuzz)/" OR target IN_LIST ZOLM_TEST_FOLDERS)
          list(APPEND level_offences "${file} includes the test code ${header}")
        elseif(target STREQUAL folder)
          continue()
        elseif(NOT target IN_LIST ZOLM_FOLDER_DEPS_${prefix}${folder})
          list(APPEND level_offences
            "${file} includes ${header}: ${prefix}${folder}/ may not include ${prefix}${target}/")
        else()
          list(APPEND used_${folder} ${target})
        endif()
      endforeach()
    endforeach()
  endforeach()

  if(links)
    _zolm_check_folder_links("${prefix}" ${links})
  endif()

  set(level_report "")
  foreach(folder IN LISTS declared)
    if(folder IN_LIST code_folders)
      list(REMOVE_DUPLICATES used_${folder})
      list(SORT used_${folder})
      list(JOIN used_${folder} " " used)
      string(APPEND level_report "\n  ${prefix}${folder}: ${used}")
      foreach(dep IN LISTS ZOLM_FOLDER_DEPS_${prefix}${folder})
        if(NOT dep IN_LIST used_${folder})
          string(APPEND level_report " (${dep} declared, unused)")
        endif()
      endforeach()
    endif()
  endforeach()

  set(offences ${offences} ${level_offences} PARENT_SCOPE)
  set(inputs ${inputs} ${level_inputs} PARENT_SCOPE)
  set(report "${report}${level_report}" PARENT_SCOPE)
endfunction()

# zolm_check_folder_includes(<source root> <declaration file> [<link table>]): checks the tree's
# includes, and the links of the table if one is given, against the declaration: the top folders
# among each other, and the folders of each parent with zolm_subfolder lines among each other. A
# FATAL_ERROR lists every offence, else a STATUS report gives the folder graph. Sets
# ZOLM_FOLDER_CHECK_INPUTS in the caller to the files the check read, for a build rule that runs
# it again when they change.
function(zolm_check_folder_includes root declaration)
  set(links "${ARGN}")
  get_filename_component(root ${root} ABSOLUTE)
  set(ZOLM_DECLARED_FOLDERS_ "")
  set(ZOLM_FOLDER_PARENTS "")
  set(ZOLM_TEST_FOLDERS "")
  include(${declaration})

  set(offences "")
  set(inputs ${declaration} ${links})
  set(report "Folder include check passed; the folder graph (folder: folders it includes):")
  _zolm_check_level(${root} "" "${links}")
  foreach(parent IN LISTS ZOLM_FOLDER_PARENTS)
    _zolm_check_level(${root} "${parent}/" "${links}")
  endforeach()

  if(offences)
    list(REMOVE_DUPLICATES offences)
    list(JOIN offences "\n  " text)
    message(FATAL_ERROR "Folder includes outside the declared lines (${declaration}):\n  ${text}\n"
                        "Move the code to the folder it belongs to, or declare the dependency "
                        "where it does not make a cycle.")
  endif()
  message(STATUS "${report}")
  list(REMOVE_DUPLICATES inputs)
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

# The folder below `root` that `target` is made in, or "" for a target of test code (made in a
# tests/, e2e/ or fuzz/ folder, or marked ZOLM_TEST_CODE by cmake/ZolmTargets.cmake) or one made
# outside the top folders.
function(_zolm_target_directory root target var)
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
  set(${var} ${directory} PARENT_SCOPE)
endfunction()

# zolm_write_folder_links(<source root> <table>): writes every link between the libraries and
# programs of the folders (not test code) to `table`, one zolm_target_link() a line, for
# zolm_check_folder_includes. Called once every folder has defined its targets.
function(zolm_write_folder_links root table)
  _zolm_targets_below(${root} targets)
  set(text "# Written by configure: the links between the folders' targets.\n")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "LIBRARY|EXECUTABLE")
      continue()
    endif()
    _zolm_target_directory(${root} ${target} directory)
    if(NOT directory)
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
      _zolm_target_directory(${root} ${item} linked_directory)
      if(linked_directory AND NOT linked_directory STREQUAL directory)
        string(APPEND text "zolm_target_link(${directory} ${target} ${linked_directory} ${item})\n")
      endif()
    endforeach()
  endforeach()
  file(WRITE ${table} "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  zolm_check_folder_includes(${ZOLM_INCLUDE_ROOT} ${ZOLM_INCLUDE_DECLARATION} ${ZOLM_LINK_TABLE})
endif()
