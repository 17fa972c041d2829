# corvella_module(<target> [DEPS <targets or libraries>...] [PUBLIC_INCLUDE <dirs>...])
#
# One static library per module folder: every .cpp directly inside the calling
# folder belongs to it. Headers are included by their path from the source root
# ("engine/core/EngDebug.h").
function(corvella_module target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    # A module whose sources are not written yet still links for its dependants.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# corvella_module_tests(<module target> [DEPS ...] [LABELS ...])
#
# Every .cpp directly inside tests/<module folder>/ becomes part of one GoogleTest
# executable test_<module target>, whose cases CTest discovers when tests run.
function(corvella_module_tests module)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe test_${module})
  add_executable(${exe} ${sources})
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${exe} PRIVATE ${module} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${exe} PRIVATE
    CORVELLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CORVELLA_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    CORVELLA_BIN_DIR="${CORVELLA_BIN_DIR}")
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${CORVELLA_BIN_DIR}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${ARG_LABELS}" TIMEOUT 300
               ENVIRONMENT "SDL_AUDIODRIVER=dummy;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()
