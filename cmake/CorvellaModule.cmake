# corvella_module(<target> [FOLDERS <more folders>...] [DEPS <targets or libraries>...])
#
# One static library per module folder: every .cpp directly inside the calling
# folder belongs to it. Folders that are halves of one module calling each other both ways
# name the other folders (paths from the source root) under FOLDERS; their sources join the
# library, and each of those folders names the library with corvella_module_part.
# Headers are included by their path from the source root ("engine/core/EngDebug.h").
function(corvella_module target)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  set(sources)
  set(headers)
  foreach(dir ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_FOLDERS})
    if(NOT IS_ABSOLUTE ${dir})
      set(dir ${CMAKE_SOURCE_DIR}/${dir})
    endif()
    file(GLOB dir_sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    file(GLOB dir_headers CONFIGURE_DEPENDS ${dir}/*.h)
    if(NOT dir_sources)
      message(FATAL_ERROR "${target}: the module folder ${dir} has no sources")
    endif()
    list(APPEND sources ${dir_sources})
    list(APPEND headers ${dir_headers})
  endforeach()
  add_library(${target} STATIC ${sources} ${headers})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# corvella_module_part(<name> <library>): a folder whose sources belong to the library of
# another folder (see FOLDERS above) is known by its own name too, for its tests.
function(corvella_module_part name library)
  add_library(${name} ALIAS ${library})
endfunction()

# corvella_module_tests(<module target> [CHUNK <cases>] [DEPS ...] [LABELS ...] [SEPARATE <files>])
#
# Every .cpp directly inside tests/<module folder>/ becomes part of one GoogleTest
# executable test_<module target>; CTest runs it in runs of at most CHUNK cases (16 unless
# given: a module whose cases take long each gives fewer). The files are compiled in batches
# (see corvella_test_batches); a file whose own file-local names are also another file's of its
# batch is named under SEPARATE and compiled alone.
function(corvella_module_tests module)
  cmake_parse_arguments(ARG "" "CHUNK" "DEPS;LABELS;SEPARATE" ${ARGN})
  if(NOT ARG_CHUNK)
    set(ARG_CHUNK 16)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(exe test_${module})
  # The sanitizers' defaults are compiled in: a list-valued ENVIRONMENT does not survive test
  # discovery (only its first entry arrives), and this way a test run by hand gets them too.
  # The software OpenGL driver is kept loaded until the process ends: the GL library unloads it
  # when its display closes, and the leak checker then cannot name (or suppress) what the
  # driver still holds. The leak checker does not follow the dynamic thread-local blocks of
  # loaded libraries (intercept_tls_get_addr=0): this compiler's runtime takes a block that
  # happens to start 16 bytes into a page for one with an old glibc header and reads a made-up
  # range from it, and the tracer that scans the threads at exit then crashes now and then on
  # the driver's threads.
  set(sanitizer_defaults ${CMAKE_BINARY_DIR}/corvella_sanitizer_defaults.cpp)
  file(CONFIGURE OUTPUT ${sanitizer_defaults} CONTENT
    "#include <dlfcn.h>\nextern \"C\" const char *__lsan_default_options() { return \"suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:intercept_tls_get_addr=0\"; }\nextern \"C\" const char *__ubsan_default_options() { return \"print_stacktrace=1\"; }\nnamespace { struct KeepGlDriverLoaded { KeepGlDriverLoaded() { dlopen(\"${CORVELLA_GL_DRIVER}\", RTLD_LAZY | RTLD_NODELETE); } } keep_gl_driver_loaded; }\n")
  corvella_test_batches(${exe} batches "${ARG_SEPARATE}" ${sources})
  add_executable(${exe} ${batches} ${sanitizer_defaults})
  set_source_files_properties(${sanitizer_defaults} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
  target_link_libraries(${exe} PRIVATE ${module} ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  corvella_test_headers(${exe})
  target_compile_definitions(${exe} PRIVATE
    CORVELLA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    CORVELLA_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests/fixtures"
    CORVELLA_BIN_DIR="${CORVELLA_BIN_DIR}")
  # One CTest test per run of cases (see CorvellaTestSuites.cmake), listed after each build.
  # Each run gets an X server of its own: runs that move the pointer, take the focus or go
  # full screen cannot disturb each other, and no window of another run covers the pixels a
  # run reads back.
  set(emulator ${CMAKE_SOURCE_DIR}/tools/with-own-display)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${exe}_suites.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${exe}> -D OUT=${ctest_file} -D WORKDIR=${CORVELLA_BIN_DIR}
            -D TIMEOUT=600 -D CHUNK=${ARG_CHUNK} "-D LABELS=${ARG_LABELS}" -D EMULATOR=${emulator}
            -P ${CMAKE_SOURCE_DIR}/cmake/CorvellaTestSuites.cmake
    BYPRODUCTS ${ctest_file}
    VERBATIM)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${ctest_file})
endfunction()

# corvella_test_headers(<test executable>): the executable's sources start from one precompiled
# header of GoogleTest, GoogleMock and the standard headers the tests include most, made once for
# every test executable. Reading GoogleTest alone takes longer than the own code of most test
# files, and the test files are over a third of the tree's sources. A source compiled with options
# of its own (optimised, say) cannot use it: give it SKIP_PRECOMPILE_HEADERS.
function(corvella_test_headers exe)
  if(NOT TARGET corvella_test_pch)
    set(pch_source ${CMAKE_BINARY_DIR}/corvella_test_pch.cpp)
    file(CONFIGURE OUTPUT ${pch_source} CONTENT "// The precompiled header of the test executables is made with this file.\n")
    add_library(corvella_test_pch OBJECT ${pch_source})
    target_link_libraries(corvella_test_pch PRIVATE GTest::gtest GTest::gmock)
    # Made with the definition the tests get from SDL's flags, which every test executable links:
    # a header made without a definition that its user has is not used.
    target_compile_definitions(corvella_test_pch PRIVATE _REENTRANT)
    corvella_cache_with_headers(corvella_test_pch)
    target_precompile_headers(corvella_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <chrono> <cmath> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional>
      <map> <memory> <set> <sstream> <string> <thread> <vector>)
  endif()
  target_precompile_headers(${exe} REUSE_FROM corvella_test_pch)
  corvella_cache_with_headers(${exe})
  target_compile_definitions(${exe} PRIVATE _REENTRANT)
  # Says so when a source cannot use the header (it then reads the headers it names instead).
  target_compile_options(${exe} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Winvalid-pch>)
endfunction()

# corvella_cache_with_headers(<target>): under ccache, the target's sources that use (or make) a
# precompiled header are cached too. ccache caches them only when told to overlook what it cannot
# see through the header (the macros it defines, __TIME__ and __DATE__ in it).
function(corvella_cache_with_headers target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_property(TARGET ${target} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()

# corvella_test_batches(<exe> <out var> "<separate files>" <sources>...): the test files compiled a
# few at a time, each batch one generated source that includes them in turn. A compile then
# reads and instantiates the test framework's templates once for the batch instead of once a
# file; test files are over half of a whole build. The batches keep the files' order, and so the
# order in which the executable lists its cases, and with it the names of the CTest runs. A file
# named among the separate files, or with compile options of its own, is compiled alone in its
# place.
set(CORVELLA_TEST_BATCH 6)
function(corvella_test_batches exe out_var separate)
  # The files' groups in order, each a ';'-free string: a run of batch files joined by '|', or a
  # file to be compiled alone.
  set(groups)
  set(run)
  set(run_size 0)
  foreach(source ${ARGN})
    get_filename_component(name ${source} NAME)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    if(name IN_LIST separate OR options)
      list(APPEND groups ${run} ${source})
      set(run)
      set(run_size 0)
    else()
      if(run)
        set(run "${run}|${source}")
      else()
        set(run ${source})
      endif()
      math(EXPR run_size "${run_size} + 1")
      if(run_size EQUAL CORVELLA_TEST_BATCH)
        list(APPEND groups ${run})
        set(run)
        set(run_size 0)
      endif()
    endif()
  endforeach()
  list(APPEND groups ${run})
  set(result)
  set(index 0)
  foreach(group ${groups})
    string(REPLACE "|" ";" files "${group}")
    list(LENGTH files size)
    if(size EQUAL 1)
      list(APPEND result ${files})
    else()
      set(text "// Batch ${index} of ${exe}'s test files, compiled as one source.\n")
      foreach(file ${files})
        string(APPEND text "#include \"${file}\"\n")
      endforeach()
      set(batch_source ${CMAKE_CURRENT_BINARY_DIR}/${exe}_batches/batch_${index}.cpp)
      file(CONFIGURE OUTPUT ${batch_source} CONTENT "${text}")
      # The compiler takes an included file for a header, and warns of a test fixture in its
      # unnamed namespace as though the file were included in several sources; each is in one.
      set_source_files_properties(${batch_source} PROPERTIES COMPILE_OPTIONS -Wno-subobject-linkage)
      list(APPEND result ${batch_source})
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
  set(${out_var} ${result} PARENT_SCOPE)
endfunction()
