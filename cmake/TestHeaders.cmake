# Precompiled headers of the test programs: GoogleTest, the path helpers and the common standard
# headers, which each test file otherwise parses again (a few CPU seconds of its compile).
#
# A precompiled header serves only code compiled with the same position-independence as the
# header. The test programs are position-independent executables (-fPIE), except those that link
# Qt, whose targets ask for -fPIC. So the headers are built twice, once of each kind, and every
# test program takes the one of its own kind: no test file needs options other than those it has
# without the headers.

# g++ 12 optimises a file that takes a precompiled header otherwise than one that includes the
# same headers as text: its false -Warray-bounds report inside std::string concatenation then
# fires in test files that compile cleanly without the header (with the same options, the header
# included as text: no report). Rather than lose that warning or -Werror, g++ before 13 builds the
# test programs without the precompiled headers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(test_headers_default OFF)
else()
  set(test_headers_default ON)
endif()
option(ZOLM_TEST_HEADERS "Test programs reuse precompiled headers of GoogleTest and the standard library"
  ${test_headers_default})

# clang's precompiled header as driver options rather than behind -Xclang, where the compiler
# cache cannot see a path to make relative to the tree: the folder of each clone would then be
# part of every test file's cache key. Its file does not end in .pch, or the driver would take
# the one of the last build for the header that builds the next.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(CMAKE_PCH_EXTENSION .ast)
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include-pch <PCH_FILE>)
  set(CMAKE_CXX_COMPILE_OPTIONS_CREATE_PCH -Xclang -emit-pch -include <PCH_HEADER> -x c++-header)
endif()

# zolm_add_test_headers(): the two targets that build the headers, zolm_test_headers_pie and
# zolm_test_headers_pic. The headers are named as include paths, not files, so the generated
# header names no path of the tree and a clone in another folder gets the same precompiled header
# from the compiler cache. The path helpers (shared/testing/TestPaths.h) come in here too: a
# header included before the precompiled one would make g++ ignore it.
function(zolm_add_test_headers)
  if(NOT ZOLM_TEST_HEADERS)
    return()
  endif()
  # A target needs a source of its own besides the headers; this one has no code.
  set(source ${CMAKE_BINARY_DIR}/zolm_test_headers.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// The test programs' precompiled headers are built here.\n")
  foreach(kind IN ITEMS pie pic)
    set(target zolm_test_headers_${kind})
    add_library(${target} OBJECT ${source})
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PRIVATE GTest::gtest)
    zolm_warnings(${target})
    # The compiler cache may bring the header from a clone in another folder. clang checks the
    # files a header was made from where they were read: without their time stamps the check
    # holds in every clone, and with their text kept inside the header it holds once that
    # folder is gone too (otherwise no test file compiles).
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp"
        "SHELL:-Xclang -fmodules-embed-all-files")
    endif()
    target_precompile_headers(${target} PRIVATE
      <shared/testing/TestPaths.h> <gtest/gtest.h>
      <algorithm> <chrono> <filesystem> <fstream> <functional> <string> <thread> <vector>)
  endforeach()
  # An object library is compiled -fPIC where position-independent code is asked for; the
  # executable's kind is given by hand.
  set_target_properties(zolm_test_headers_pie PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(zolm_test_headers_pie PRIVATE -fPIE)
  set_target_properties(zolm_test_headers_pic PROPERTIES POSITION_INDEPENDENT_CODE ON)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL zolm_pick_test_headers)
endfunction()

# zolm_note_imported_options(target): keeps what the imported libraries that `target` links hand
# on (ZOLM_IMPORTED_OPTIONS), while its folder, where they are seen, is read.
function(zolm_note_imported_options target)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  set(options "")
  foreach(library IN LISTS libraries)
    if(TARGET ${library})
      get_target_property(imported ${library} IMPORTED)
      if(imported)
        zolm_handed_options(${library} handed)
        list(APPEND options ${handed})
      endif()
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES ZOLM_IMPORTED_OPTIONS "${options}")
endfunction()

# zolm_use_test_headers(target sources...): test program `target` takes the precompiled headers.
# They are precompiled for C++ only; a program with C files keeps its own includes.
function(zolm_use_test_headers target)
  if(NOT ZOLM_TEST_HEADERS)
    return()
  endif()
  set(c_sources ${ARGN})
  list(FILTER c_sources INCLUDE REGEX "\\.c$")
  if(NOT c_sources)
    set_target_properties(${target} PROPERTIES ZOLM_TAKES_TEST_HEADERS ON)
    set_property(GLOBAL APPEND PROPERTY ZOLM_TEST_HEADER_USERS ${target})
    # What the imported libraries it links hand on is seen in its folder once that has been
    # read; which kind it takes, once every library exists. A deferred call expands its arguments
    # when it runs, so the name is fixed now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL zolm_note_imported_options [[${target}]])")
  endif()
endfunction()

# zolm_handed_options(target var): the compile options that the libraries `target` hands on to its
# users give them, its own INTERFACE_COMPILE_OPTIONS and those of the libraries it passes on (not
# of those it links privately, whose options stay its own). The answer is kept per target.
function(zolm_handed_options target var)
  get_property(known GLOBAL PROPERTY ZOLM_HANDED_OPTIONS_${target} SET)
  if(known)
    get_property(answer GLOBAL PROPERTY ZOLM_HANDED_OPTIONS_${target})
    set(${var} "${answer}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    zolm_handed_options(${aliased} answer)
    set(${var} "${answer}" PARENT_SCOPE)
    return()
  endif()
  get_target_property(answer ${target} INTERFACE_COMPILE_OPTIONS)
  if(NOT answer)
    set(answer "")
  endif()
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  if(NOT libraries)
    set(libraries "")
  endif()
  foreach(library IN LISTS libraries)
    zolm_library_options(${library} options)
    list(APPEND answer ${options})
  endforeach()
  list(REMOVE_DUPLICATES answer)
  set_property(GLOBAL PROPERTY ZOLM_HANDED_OPTIONS_${target} "${answer}")
  set(${var} "${answer}" PARENT_SCOPE)
endfunction()

# zolm_library_options(library var): zolm_handed_options for one entry of a list of libraries.
# The top folder does not see an imported library found in a folder below it; such a Qt library
# counts as handing on -fPIC, as each of them does. A library linked only privately
# ($<LINK_ONLY:...>) or a linker flag hands on nothing.
function(zolm_library_options library var)
  set(options "")
  if(TARGET ${library})
    zolm_handed_options(${library} options)
  elseif(library MATCHES "^Qt6::")
    set(options -fPIC)
  endif()
  set(${var} "${options}" PARENT_SCOPE)
endfunction()

# Each test program that takes the headers reuses those of its kind: -fPIC where its own options
# or a library it links ask for it, -fPIE otherwise. A program that a library gives -pthread
# (pkg-config's flags of some libraries do) is compiled for another language than the headers,
# which clang refuses; it includes its headers itself.
function(zolm_pick_test_headers)
  get_property(users GLOBAL PROPERTY ZOLM_TEST_HEADER_USERS)
  foreach(target IN LISTS users)
    get_target_property(options ${target} COMPILE_OPTIONS)
    get_target_property(imported_options ${target} ZOLM_IMPORTED_OPTIONS)
    list(APPEND options ${imported_options})
    get_target_property(libraries ${target} LINK_LIBRARIES)
    foreach(library IN LISTS libraries)
      zolm_library_options(${library} handed)
      list(APPEND options ${handed})
    endforeach()
    if("-pthread" IN_LIST options)
      zolm_include_test_paths(${target})
    elseif("-fPIC" IN_LIST options)
      target_precompile_headers(${target} REUSE_FROM zolm_test_headers_pic)
    else()
      target_precompile_headers(${target} REUSE_FROM zolm_test_headers_pie)
    endif()
  endforeach()
endfunction()
