# Shared build settings and helpers for every folder.

add_compile_options(-Wall -Wextra)
if(WIN32)
  # Plain ANSI Win32; no Unicode entry points.
  add_compile_definitions(WIN32_LEAN_AND_MEAN _CRT_SECURE_NO_WARNINGS)
endif()

if(SUITE_SANITIZE AND NOT WIN32)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(SUITE_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fsanitize=fuzzer-no-link)
  add_link_options(-fsanitize=address,undefined)
endif()

enable_testing()
include(CTest)

# A link item that names no target is a configure error, not a guess at a
# system library: the Windows libraries the tree uses are targets here.
set(CMAKE_LINK_LIBRARIES_ONLY_TARGETS ON)
if(WIN32)
  foreach(_lib advapi32 comctl32 comdlg32 gdi32 glu32 imm32 kernel32 ole32 oleaut32 opengl32 psapi shell32
               shlwapi user32 uuid version winmm winspool)
    add_library(${_lib} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${_lib} PROPERTIES INTERFACE_LINK_LIBRARIES "-l${_lib}")
  endforeach()
endif()

set(SUITE_WITH_TESTS OFF)
if(NOT SUITE_FUZZ AND NOT SUITE_BENCH)
  set(SUITE_WITH_TESTS ON)
endif()

if(SUITE_WITH_TESTS AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(_suite_saved_flags "${CMAKE_CXX_FLAGS}")
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL SYSTEM)
  set(CMAKE_CXX_FLAGS "${_suite_saved_flags}")
  include(GoogleTest)
endif()

if(SUITE_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Each subsystem's top CMakeLists.txt sets SUITE_LABEL (tokenizer, entity,
# xsi, strings, shader, skeleton, tarpon, platform, ...); every test below it
# carries that label, so ./suite test NAME runs one subsystem's tests.

# suite_test(NAME SOURCES src... [LIBS lib...] [TIMEOUT s] [WINDOWS_ONLY] [LABELS l...])
# A GoogleTest program, named <label>_..._tests. Natively each case is its own CTest test; under wine
# the whole program is one test, as every start of a Windows program costs.
function(suite_test name)
  cmake_parse_arguments(T "WINDOWS_ONLY" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT SUITE_WITH_TESTS)
    return()
  endif()
  if(T_WINDOWS_ONLY AND NOT WIN32)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  list(APPEND T_LABELS ${SUITE_LABEL})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(WIN32)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${T_TIMEOUT}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin LABELS "${T_LABELS}")
  else()
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_MODE PRE_TEST
      PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS "${T_LABELS}"
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  endif()
endfunction()

# suite_fuzz(NAME SOURCES src... [LIBS lib...] [SEEDS dir...])
# A libFuzzer target. Its seeds are fuzz/corpus/NAME of the calling folder
# plus any further SEEDS folders (examples, say: no byte copies of them). In
# the fuzz build it links libFuzzer; in the native test build it becomes a
# program that replays every seed, run as a test.
function(suite_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(F_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "suite_fuzz(${name}): unknown arguments ${F_UNPARSED_ARGUMENTS}")
  endif()
  if(WIN32 OR SUITE_BENCH)
    return()
  endif()
  set(target fuzz_${name})
  add_executable(${target} ${F_SOURCES})
  target_link_libraries(${target} PRIVATE ${F_LIBS})
  set(_seeds)
  set(_own ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
  if(EXISTS ${_own})
    list(APPEND _seeds ${_own})
  endif()
  foreach(_d IN LISTS F_SEEDS)
    get_filename_component(_abs ${_d} ABSOLUTE)
    if(NOT IS_DIRECTORY ${_abs})
      message(FATAL_ERROR "suite_fuzz(${name}): no seed folder ${_abs}")
    endif()
    list(APPEND _seeds ${_abs})
  endforeach()
  if(NOT _seeds)
    message(FATAL_ERROR "suite_fuzz(${name}): no seeds (${_own} is missing)")
  endif()
  if(SUITE_FUZZ)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/corpus)
    list(JOIN _seeds " " _seed_line)
    file(APPEND ${CMAKE_BINARY_DIR}/fuzz-targets.txt "${name} ${_seed_line}\n")
  else()
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/fuzz_replay.cpp)
    add_test(NAME fuzz_replay.${name} COMMAND ${target} ${_seeds})
    set_tests_properties(fuzz_replay.${name} PROPERTIES TIMEOUT 300 LABELS "${SUITE_LABEL}")
  endif()
endfunction()

# suite_golden(NAME COMMAND prog args... [EXIT code] [STDOUT file] [STDOUT_MATCHES re]
#              [STDERR_MATCHES re] [STDOUT_EMPTY] [REPLACE text with] [COMPARE produced expected]
#              [WORKDIR dir])
# Runs a native tool and checks what it did: its exit code (0 unless EXIT
# says otherwise), its output against a file or a pattern (after REPLACE),
# and files it wrote against expected ones. WORKDIR is made empty first and
# the command runs in it.
function(suite_golden name)
  cmake_parse_arguments(G "STDOUT_EMPTY" "EXIT;STDOUT;STDOUT_MATCHES;STDERR_MATCHES;WORKDIR"
    "COMMAND;REPLACE;COMPARE" ${ARGN})
  if(NOT SUITE_WITH_TESTS OR WIN32)
    return()
  endif()
  if(NOT DEFINED G_EXIT)
    set(G_EXIT 0)
  endif()
  # Lists travel to Golden.cmake joined with the unit separator (ASCII 31).
  string(ASCII 31 _sep)
  string(REPLACE ";" "${_sep}" _cmd "${G_COMMAND}")
  string(REPLACE ";" "${_sep}" _replace "${G_REPLACE}")
  string(REPLACE ";" "${_sep}" _compare "${G_COMPARE}")
  add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
    "-DCMD=${_cmd}" "-DEXIT=${G_EXIT}" "-DSTDOUT=${G_STDOUT}" "-DSTDOUT_MATCHES=${G_STDOUT_MATCHES}"
    "-DSTDERR_MATCHES=${G_STDERR_MATCHES}" "-DSTDOUT_EMPTY=${G_STDOUT_EMPTY}" "-DREPLACE=${_replace}"
    "-DCOMPARE=${_compare}" "-DWORKDIR=${G_WORKDIR}"
    -P ${CMAKE_SOURCE_DIR}/cmake/Golden.cmake)
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 LABELS "${SUITE_LABEL}")
endfunction()

# suite_bench(NAME SOURCES src... [LIBS lib...] [WINDOWS])
# A benchmark program run by ./suite bench: Google Benchmark in the bench
# build, or with WINDOWS a plain program of the Windows tree (optimised, run
# under wine on a display) that prints its figures and exits non-zero when a
# measurement could not be made.
function(suite_bench name)
  cmake_parse_arguments(B "WINDOWS" "" "SOURCES;LIBS" ${ARGN})
  if(B_WINDOWS)
    if(NOT WIN32)
      return()
    endif()
    add_executable(bench_${name} ${B_SOURCES})
    target_link_libraries(bench_${name} PRIVATE ${B_LIBS})
    target_compile_options(bench_${name} PRIVATE -O2)
    return()
  endif()
  if(NOT SUITE_BENCH)
    return()
  endif()
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
