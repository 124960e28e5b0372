# Helpers that every folder uses to declare its libraries, modules, tests, benchmarks and fuzzers.

# zolm_mark_test_code(target sources): marks a target built from test code (a source below a
# tests/, e2e/ or fuzz/ folder), which the folder check does not hold to the folder lines.
function(zolm_mark_test_code target sources)
  if(sources MATCHES "(^|;|/)(tests|e2e|fuzz)/")
    set_target_properties(${target} PROPERTIES ZOLM_TEST_CODE TRUE)
  endif()
endfunction()

# Comes after the build type's -g, so it wins: file, line and function of every frame stay.
if(ZOLM_DEBUG_LINES)
  add_compile_options(-g1)
endif()

include(BuildTools)

if(ZOLM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "ZOLM_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  # A fuzzer finds faults through the sanitizers' reports; without a choice it gets both.
  if(NOT ZOLM_SANITIZE)
    set(ZOLM_SANITIZE address,undefined)
  endif()
  # Every library records its coverage for the fuzzers; only the fuzzer programs link libFuzzer's
  # main (zolm_add_fuzzer), so the tests of the same build keep GoogleTest's.
  add_compile_options("$<${ZOLM_INSTRUMENTED}:-fsanitize=fuzzer-no-link>")
endif()
if(ZOLM_SANITIZE)
  add_compile_options("$<${ZOLM_INSTRUMENTED}:-fsanitize=${ZOLM_SANITIZE}>"
    "$<${ZOLM_INSTRUMENTED}:-fno-omit-frame-pointer>" "$<${ZOLM_INSTRUMENTED}:-fno-sanitize-recover=all>")
  # The sanitizer build (Debug) is optimised lightly: at -O0 every container access stays a
  # call, and its longest tests ran two to five times longer. The sanitizers report the same
  # faults, and assert stays armed (docs/DESIGN.md).
  if(CMAKE_BUILD_TYPE STREQUAL "Debug")
    add_compile_options("$<${ZOLM_INSTRUMENTED}:-O1>")
  endif()
  add_link_options("$<${ZOLM_INSTRUMENTED}:-fsanitize=${ZOLM_SANITIZE}>")
  if(ZOLM_SANITIZE MATCHES "undefined")
    # Every module keeps its own type information (hidden visibility), so the dynamic-type check
    # takes an object made in another module, such as a shared pointer's control block, for a
    # foreign type.
    add_compile_options("$<${ZOLM_INSTRUMENTED}:-fno-sanitize=vptr>")
    add_link_options("$<${ZOLM_INSTRUMENTED}:-fno-sanitize=vptr>")
  endif()
endif()

# lld links the many test programs and modules several times faster than the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZOLM_HAVE_LLD)
if(ZOLM_HAVE_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# g++ marks inline variables and the statics of inline functions as unique symbols, and the
# dynamic loader never unloads a module that has one, so DllCanUnloadNow could not take effect.
# Without them (as with clang) each module keeps its own copy of such variables.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-gnu-unique)
endif()

include(TestHeaders)
include(UnityBatches)

# Warnings for our own targets (not for generated or third-party code).
function(zolm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
  # g++ 12 at -O3 reports overlapping copies inside its own std::string concatenation that
  # cannot happen (a known false positive of that release); the warning stays on elsewhere.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ZOLM_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# zolm_add_library(name SOURCES ... [LIBS ...] [PUBLIC_LIBS ...])
# A static library; include paths are by folder from the source root ("song/CTrack.h").
function(zolm_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  zolm_mark_test_code(${name} "${A_SOURCES}")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} PUBLIC ${A_PUBLIC_LIBS})
  zolm_warnings(${name})
  zolm_unity_batches(${name})
endfunction()

# zolm_add_shared_library(name SOURCES ... [LIBS ...] [PUBLIC_LIBS ...])
# A shared library for state the whole process must hold once, however many modules use it
# (a static library gives every module a copy of its own). Built into lib/, away from the
# modules in bin/ that get registered.
function(zolm_add_shared_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  zolm_mark_test_code(${name} "${A_SOURCES}")
  # No <name>_EXPORTS define: its sources compile as they would in a static library, so moving
  # a library between the two forms changes how it links, not how it compiles.
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib DEFINE_SYMBOL "")
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} PUBLIC ${A_PUBLIC_LIBS})
  # Static libraries it links stay its own: it exports only its own code, of which no module
  # then carries a second copy (cmake/check-module-state.sh).
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--exclude-libs,ALL)
  if(ZOLM_SANITIZE)
    target_link_options(${name} PRIVATE -Wl,--allow-shlib-undefined -Wl,-z,undefs)
  endif()
  zolm_warnings(${name})
  zolm_unity_batches(${name})
endfunction()

# Where the modules that only tests load are built (zolm_add_module TEST).
set(ZOLM_TEST_MODULE_DIR ${CMAKE_BINARY_DIR}/testmodules)

# zolm_add_module(name [TEST] SOURCES ... [LIBS ...])
# A shared module (.so) that exports C entry points (COM servers, plug-ins, plain libraries).
# TEST: a module only tests load, built into ZOLM_TEST_MODULE_DIR instead of bin.
function(zolm_add_module name)
  cmake_parse_arguments(A "TEST" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  zolm_mark_test_code(${name} "${A_SOURCES}")
  set_target_properties(${name} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden
                        VISIBILITY_INLINES_HIDDEN ON)
  if(A_TEST)
    # A test's module stays out of bin: whatever registers the program's modules from there
    # (scripts/run) must not register a test's stand-ins under the real class ids.
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ZOLM_TEST_MODULE_DIR} ZOLM_TEST_CODE TRUE)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  # Every module carries the product version note (shared/files/VersionNote.h).
  target_sources(${name} PRIVATE
    $<$<TARGET_EXISTS:zolm_version_note>:$<TARGET_OBJECTS:zolm_version_note>>)
  if(ZOLM_SANITIZE)
    # The sanitizer runtime lives in the executable; modules resolve it at load time.
    target_link_options(${name} PRIVATE -Wl,--allow-shlib-undefined -Wl,-z,undefs)
  endif()
  zolm_warnings(${name})
  zolm_unity_batches(${name})
endfunction()

# zolm_path_definitions(target NAME=PATH ...): macros that give `target`'s code the absolute
# paths PATH (below the source or the build tree; a generator expression names a file of the
# build tree). Each macro expands to a call of shared/testing/TestPaths.h with the path below
# its tree's root, so no compile command holds the trees' absolute paths and a compiler cache
# shared by clones in other folders (CCACHE_BASEDIR) serves them all.
function(zolm_path_definitions target)
  foreach(definition IN LISTS ARGN)
    if(NOT definition MATCHES "^([A-Za-z_][A-Za-z0-9_]*)=(.+)$")
      message(FATAL_ERROR "zolm_path_definitions(${target}): '${definition}' is not NAME=PATH")
    endif()
    set(macro ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    string(FIND "${path}/" "${PROJECT_BINARY_DIR}/" in_build)
    string(FIND "${path}/" "${PROJECT_SOURCE_DIR}/" in_source)
    if(path MATCHES "^\\$<")
      set(call "zolmtest::BuildPath(\"$<PATH:RELATIVE_PATH,${path},${PROJECT_BINARY_DIR}>\")")
    elseif(in_build EQUAL 0)
      file(RELATIVE_PATH relative ${PROJECT_BINARY_DIR} ${path})
      set(call "zolmtest::BuildPath(\"${relative}\")")
    elseif(in_source EQUAL 0)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      set(call "zolmtest::SourcePath(\"${relative}\")")
    else()
      message(FATAL_ERROR "zolm_path_definitions(${target}): ${path} is in neither tree")
    endif()
    target_compile_definitions(${target} PRIVATE "${macro}=${call}")
  endforeach()
  get_target_property(done ${target} ZOLM_TEST_PATHS)
  if(NOT done)
    set_target_properties(${target} PROPERTIES ZOLM_TEST_PATHS ON)
    # A test program has the header from its precompiled headers (cmake/TestHeaders.cmake).
    get_target_property(precompiled ${target} ZOLM_TAKES_TEST_HEADERS)
    if(NOT precompiled)
      zolm_include_test_paths(${target})
    endif()
    target_link_libraries(${target} PRIVATE zolm_test_paths)
  endif()
endfunction()

# zolm_include_test_paths(target): every C++ file of `target` includes the path helpers first.
function(zolm_include_test_paths target)
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/shared/testing/TestPaths.h>")
endfunction()

# zolm_add_test(name SOURCES ... [LIBS ...] [LABELS ...] [SERIAL])
# A GoogleTest binary; each test case becomes a ctest test. Test data sits in tests/data.
# SERIAL runs its tests alone: tests that measure a real server's pace fail beside a full load.
function(zolm_add_test name)
  if(NOT ZOLM_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  # Test code is not held to the folder lines (cmake/CheckFolderIncludes.cmake).
  set_target_properties(${name} PROPERTIES ZOLM_TEST_CODE TRUE)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  zolm_use_test_headers(${name} ${A_SOURCES})
  zolm_path_definitions(${name}
    ZOLM_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data
    ZOLM_BIN_DIR=${CMAKE_BINARY_DIR}/bin
    ZOLM_TEST_MODULE_DIR=${ZOLM_TEST_MODULE_DIR})
  zolm_warnings(${name})
  zolm_unity_batches(${name})
  set(serial FALSE)
  if(A_SERIAL)
    set(serial TRUE)
  endif()
  # Settings and data live in a home of the build's own unless a test makes its own: tests never
  # read or write the user's settings, catalogue or packages, nor see the modules registered there.
  if(ZOLM_TESTS_BY_SUITE)
    zolm_add_suite_tests(${name} "unit;${A_LABELS}" ${serial})
    return()
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS "unit;${A_LABELS}"
      ENVIRONMENT "ZOLM_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
      # One variable per entry: a list here would be split into property names.
      ENVIRONMENT_MODIFICATION "ZOLM_HOME=set:${CMAKE_BINARY_DIR}/testhome"
      ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=set:${CMAKE_BINARY_DIR}/testhome/data"
      RUN_SERIAL ${serial})
endfunction()

# zolm_add_suite_tests(name labels serial): one ctest test per test suite of binary `name`.
# Most of a short test's time goes to starting its process (loading and relocating the
# libraries and the modules' stand-ins, and under the sanitizers registering the instrumented
# globals), so running each suite's cases in one process saves most of that: about a third of
# the release build's platform tests, more under the sanitizers. `ctest -R` picks suites. The
# suites are listed when ctest runs, as gtest_discover_tests does, whenever the binary or the
# suite settings (labels, serial) are newer than the list.
function(zolm_add_suite_tests name labels serial)
  set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  # A binary that was not built (a build of some targets only, such as the fuzzers) stands as
  # one failing test, which a label filter leaves out, instead of a listing error on every run.
  file(GENERATE OUTPUT "${include_file}" CONTENT
"if(NOT EXISTS [==[$<TARGET_FILE:${name}>]==])
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS [==[${list_file}]==] OR [==[$<TARGET_FILE:${name}>]==] IS_NEWER_THAN [==[${list_file}]==]
   OR [==[${include_file}]==] IS_NEWER_THAN [==[${list_file}]==])
  execute_process(COMMAND [==[${CMAKE_COMMAND}]==]
      [==[-DTEST_EXECUTABLE=$<TARGET_FILE:${name}>]==]
      [==[-DLIST_FILE=${list_file}]==]
      [==[-DWORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}]==]
      [==[-DLABELS=${labels}]==]
      [==[-DSERIAL=${serial}]==]
      [==[-DBIN_DIR=${CMAKE_BINARY_DIR}/bin]==]
      [==[-DTEST_HOME=${CMAKE_BINARY_DIR}/testhome]==]
      -P [==[${PROJECT_SOURCE_DIR}/cmake/ListTestSuites.cmake]==]
    RESULT_VARIABLE listed)
  if(NOT listed EQUAL 0)
    add_test([==[${name}_NOT_LISTED]==] [==[${name}_NOT_LISTED]==])
    return()
  endif()
endif()
include([==[${list_file}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# zolm_add_bench(name SOURCES ... [LIBS ...]): a Google Benchmark binary, run by scripts/bench.
function(zolm_add_bench name)
  if(NOT ZOLM_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  zolm_warnings(${name})
endfunction()

# zolm_add_fuzzer(name SOURCES ... [LIBS ...] [SEEDS dir])
# A libFuzzer target, run as a ctest test (label "fuzz") for ZOLM_FUZZ_SECONDS from its seeds.
function(zolm_add_fuzzer name)
  if(NOT ZOLM_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  target_link_libraries(${name} PRIVATE ${A_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  zolm_warnings(${name})
  add_test(NAME ${name}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/run-fuzzer.sh $<TARGET_FILE:${name}> ${ZOLM_FUZZ_SECONDS} "${A_SEEDS}")
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
  add_dependencies(zolm_fuzzers ${name})
endfunction()

# Adds every direct subfolder of `folder` that has a CMakeLists.txt.
function(zolm_add_subfolders folder)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# zolm_glob_folder(var folder pattern [RELATIVE dir])
# The files of `folder` that match `pattern`, sorted. Adding or removing a file there changes
# the folder's time, which configures the build again; an unchanged tree checks nothing, so a
# build with nothing to do runs no step at all.
function(zolm_glob_folder var folder pattern)
  cmake_parse_arguments(A "" "RELATIVE" "" ${ARGN})
  if(A_RELATIVE)
    file(GLOB files RELATIVE ${A_RELATIVE} ${folder}/${pattern})
  else()
    file(GLOB files ${folder}/${pattern})
  endif()
  list(SORT files)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder})
  set(${var} ${files} PARENT_SCOPE)
endfunction()
