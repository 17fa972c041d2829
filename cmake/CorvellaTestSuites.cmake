# Writes the CTest file of one GoogleTest executable: its cases, in the order the executable lists
# them, in runs of at most CHUNK cases, each run one CTest test
# (`<exe> --gtest_filter=<suite>.<case>:...`). Small suites share a run and long ones are cut, so
# that a run's cases share one process start and one X server (loading the sanitizers' runtime and
# the software GL driver costs more than most cases) while long suites still spread over the
# processors. A run is named after its first and last suite ("A..C"); a suite cut over several
# runs is named with its part ("B#2").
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

# The parts of each suite: how many runs its cases fall into when the runs are cut every CHUNK
# cases of the whole listing.
set(position 0)
foreach(suite IN LISTS suites)
  list(LENGTH "cases_${suite}" total)
  math(EXPR first_run "${position} / ${CHUNK}")
  math(EXPR position "${position} + ${total}")
  math(EXPR last_run "(${position} - 1) / ${CHUNK}")
  math(EXPR "parts_${suite}" "${last_run} - ${first_run} + 1")
  set("part_${suite}" 0)
endforeach()

# The name of a suite's share of the run being filled.
macro(corvella_suite_label out_var name)
  if(${parts_${name}} GREATER 1)
    set(${out_var} "${name}#${part_${name}}")
  else()
    set(${out_var} "${name}")
  endif()
endmacro()

set(run_cases "")
set(run_first "")
set(run_last "")
macro(corvella_flush_run)
  if(run_cases)
    list(JOIN run_cases ":" filter)
    if(run_first STREQUAL run_last)
      set(name "${run_first}")
    else()
      set(name "${run_first}..${run_last}")
    endif()
    string(APPEND content
      "add_test([==[${name}]==] ${EMULATOR} [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([==[${name}]==] PROPERTIES ${props})\n")
    set(run_cases "")
    set(run_first "")
    set(run_last "")
  endif()
endmacro()

foreach(suite IN LISTS suites)
  set(opened FALSE)
  foreach(case IN LISTS "cases_${suite}")
    if(NOT opened)
      math(EXPR "part_${suite}" "${part_${suite}} + 1")
      corvella_suite_label(label ${suite})
      if(NOT run_cases)
        set(run_first "${label}")
      endif()
      set(run_last "${label}")
      set(opened TRUE)
    endif()
    list(APPEND run_cases "${case}")
    list(LENGTH run_cases in_run)
    if(in_run EQUAL CHUNK)
      corvella_flush_run()
      set(opened FALSE)
    endif()
  endforeach()
endforeach()
corvella_flush_run()
file(WRITE ${OUT} "${content}")
