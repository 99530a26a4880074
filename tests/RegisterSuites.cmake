# Writes the ctest entries of the test program: one per test suite, so the cases of a suite
# share one process (and one start of Qt); the suites in SPLIT_SUITES get one entry per case,
# for those that start programs of their own or are long. Run after each build of the tests.
#   cmake -D TEST_EXE=<program> -D OUT=<file> -D SPLIT_SUITES=<a;b> -P RegisterSuites.cmake
cmake_minimum_required(VERSION 3.25)
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${TEST_EXE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TEST_EXE} --gtest_list_tests failed: ${status}")
endif()

set(entries "")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
        set(suite "${CMAKE_MATCH_1}")
        if(NOT suite IN_LIST SPLIT_SUITES)
            string(APPEND entries
                   "add_test([=[${suite}]=] \"${TEST_EXE}\" [=[--gtest_filter=${suite}.*]=])\n")
        endif()
    elseif(line MATCHES "^  ([^ ]+)" AND suite IN_LIST SPLIT_SUITES)
        set(name "${suite}.${CMAKE_MATCH_1}")
        string(APPEND entries "add_test([=[${name}]=] \"${TEST_EXE}\" [=[--gtest_filter=${name}]=])\n")
    endif()
endforeach()
file(WRITE "${OUT}" "${entries}")
