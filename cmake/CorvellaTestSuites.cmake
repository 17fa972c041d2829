# Writes the CTest file of one GoogleTest executable: its cases in runs of at most CHUNK cases of
# one suite, each run one CTest test (`<exe> --gtest_filter=<suite>.<case>:...`), so that a run's
# cases share one process start (loading the sanitizers' runtime and the software GL driver costs
# more than most cases) while long suites still spread over the processors.
#
# Called by `cmake -P` after the executable is built, with EXE, OUT, WORKDIR, TIMEOUT, CHUNK,
# LABELS (may be empty) and EMULATOR (may be empty).
execute_process(COMMAND ${EXE} --gtest_list_tests
  WORKING_DIRECTORY ${WORKDIR}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXE} failed (${status}):\n${errors}")
endif()
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(content "")
set(props "WORKING_DIRECTORY [==[${WORKDIR}]==] TIMEOUT ${TIMEOUT} ENVIRONMENT SDL_AUDIODRIVER=dummy")
if(LABELS)
  string(APPEND props " LABELS [==[${LABELS}]==]")
endif()

# Emits the pending run of the current suite.
macro(corvella_flush_run)
  if(run_cases)
    list(JOIN run_cases ":" filter)
    if(run_index EQUAL 0 AND NOT more_in_suite)
      set(name "${suite}")
    else()
      math(EXPR shown "${run_index} + 1")
      set(name "${suite}#${shown}")
    endif()
    string(APPEND content
      "add_test([==[${name}]==] ${EMULATOR} [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ${props})\n")
    math(EXPR run_index "${run_index} + 1")
    set(run_cases "")
  endif()
endmacro()

# Suite lines start in the first column and end their name with a full stop; case lines are
# indented, with any parameter after a '#'.
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
  elseif(line MATCHES "^  +([^ ]+)" AND suite)
    list(APPEND "cases_${suite}" "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
foreach(suite IN LISTS suites)
  set(run_cases "")
  set(run_index 0)
  list(LENGTH "cases_${suite}" total)
  set(taken 0)
  foreach(case IN LISTS "cases_${suite}")
    list(APPEND run_cases "${case}")
    math(EXPR taken "${taken} + 1")
    list(LENGTH run_cases in_run)
    if(in_run EQUAL CHUNK)
      set(more_in_suite FALSE)
      if(taken LESS total)
        set(more_in_suite TRUE)
      endif()
      corvella_flush_run()
    endif()
  endforeach()
  set(more_in_suite FALSE)
  corvella_flush_run()
endforeach()
file(WRITE ${OUT} "${content}")
