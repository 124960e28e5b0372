# Run by ctest (cmake -P): lists the test suites of TEST_EXECUTABLE and writes LIST_FILE, which
# adds one test per suite that runs the suite's cases in one process.
# In: TEST_EXECUTABLE LIST_FILE WORKING_DIR LABELS SERIAL BIN_DIR TEST_HOME
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${result}):\n${listing}${errors}")
endif()

# Suite lines start in the first column and end in a dot, a parameterised suite's with a comment
# after it ("Rows/Suite.  # TypeParam = ..."); case lines are indented. Semicolons would split the
# text into a list in the wrong places, and suite names have none.
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
      "add_test([==[${suite}.*]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}.*]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
      " LABELS [==[${LABELS}]==] RUN_SERIAL ${SERIAL} TIMEOUT 1200"
      " ENVIRONMENT [==[ZOLM_BIN_DIR=${BIN_DIR}]==]"
      " ENVIRONMENT_MODIFICATION [==[ZOLM_HOME=set:${TEST_HOME}]==]"
      " ENVIRONMENT_MODIFICATION [==[XDG_DATA_HOME=set:${TEST_HOME}/data]==])\n")
  endif()
endforeach()
file(WRITE "${LIST_FILE}.tmp" "${script}")
file(RENAME "${LIST_FILE}.tmp" "${LIST_FILE}")
