# Unity batches: the C++ files of a library, module or test program are compiled a few at a
# time, each batch as one file that includes them, so that the headers they share (the standard
# library, GoogleTest, Qt) are parsed once per batch rather than once per file.
#
# The batch files name their members by include paths below the source root, never by absolute
# paths: the compiler cache hashes a batch's text, so a clone in another folder gets the same
# batch and is served by the cache. A batch is written only when its text changes (file(CONFIGURE))
# and lists its members in the target's order, so an unchanged tree builds nothing and a clean
# rebuild finds every batch in the cache.
#
# What a batch leaves out, each file compiled alone as before:
# - files of targets that moc scans (AUTOMOC): moc looks for the companion headers and the .moc
#   includes of the target's own C++ files;
# - generated files, files outside the source tree, files with options of their own and files
#   marked SKIP_UNITY_BUILD_INCLUSION (which must not share a translation unit with the others).

option(ZOLM_UNITY "Compile the C++ files of each target in batches" ON)
set(ZOLM_UNITY_BATCH_SIZE 8 CACHE STRING "How many C++ files one unity batch includes")

# zolm_unity_batches(target): compiles `target` in batches once its folder has been read, so that
# files added later with target_sources join them.
function(zolm_unity_batches target)
  if(NOT ZOLM_UNITY)
    return()
  endif()
  # A deferred call expands its arguments when it runs, so the name is fixed now.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL zolm_make_unity_batches [[${target}]])")
endfunction()

# zolm_batchable_source(source var): whether `source`, an entry of a target's SOURCES read in its
# folder, can join a batch; `var` gets its path below the source root, or nothing.
function(zolm_batchable_source source var)
  set(${var} "" PARENT_SCOPE)
  if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
    return()
  endif()
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
  cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${path}" NORMALIZE in_tree)
  if(NOT in_tree OR NOT EXISTS "${path}")
    return()
  endif()
  foreach(property IN ITEMS GENERATED SKIP_UNITY_BUILD_INCLUSION COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS
                           INCLUDE_DIRECTORIES)
    get_source_file_property(value "${path}" ${property})
    if(value)
      return()
    endif()
  endforeach()
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} "${path}")
  set(${var} "${relative}" PARENT_SCOPE)
endfunction()

function(zolm_make_unity_batches target)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  set(kept "")
  set(members "")
  foreach(source IN LISTS sources)
    zolm_batchable_source("${source}" relative)
    if(relative)
      list(APPEND members "${relative}")
    else()
      list(APPEND kept "${source}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES members)
  list(LENGTH members count)
  if(count LESS 2)
    return()
  endif()
  # Batches of even size: 17 files in batches of 8 make 6, 6 and 5 rather than 8, 8 and 1.
  math(EXPR batch_count "(${count} + ${ZOLM_UNITY_BATCH_SIZE} - 1) / ${ZOLM_UNITY_BATCH_SIZE}")
  set(batches "")
  set(first 0)
  foreach(batch RANGE 1 ${batch_count})
    math(EXPR next "${count} * ${batch} / ${batch_count}")
    set(content "// Generated: one unity batch of ${target}.\n")
    math(EXPR last "${next} - 1")
    foreach(index RANGE ${first} ${last})
      list(GET members ${index} member)
      string(APPEND content "#include \"${member}\"\n")
    endforeach()
    set(file ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/batch${batch}.cpp)
    file(CONFIGURE OUTPUT ${file} CONTENT "${content}")
    list(APPEND batches ${file})
    set(first ${next})
  endforeach()
  # g++ reports a type that uses file-local types (a test fixture in an anonymous namespace as
  # the base of its tests, say) when it is defined in an included file, since a header's type
  # would then differ in each file that includes it. A batch's members are included by that
  # batch alone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
  endif()
  list(APPEND kept ${batches})
  set_target_properties(${target} PROPERTIES SOURCES "${kept}")
endfunction()
