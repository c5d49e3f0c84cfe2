# Helpers that give every target of ours the same warnings, include root and sanitizer flags.
# Every library and program also records its folder and its dependencies in the global property
# IRONLAP_LAYERS; the top-level CMakeLists.txt writes them to layers.txt in the build folder, where
# the layering check (scripts/check-layers.py, run by the tests) compares them with the includes.

function(ironlap_record_layer name dir deps private_deps)
  string(REPLACE ";" "," deps "${deps}")
  string(REPLACE ";" "," private_deps "${private_deps}")
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
  set_property(GLOBAL APPEND PROPERTY IRONLAP_LAYERS "${name}|${rel}|${deps}|${private_deps}")
endfunction()

# -Wno-restrict: g++ 12 reports false positives in std::string at -O3. -Wconversion: no silent
# narrowing of numbers (int to float, double to float); casts say where it is meant.
set(IRONLAP_WARNINGS -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wpedantic -Wno-restrict -Wconversion -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # The fuzz build only: clang's warnings differ from g++'s (the build of record) and stay warnings.
  set(IRONLAP_WARNINGS -Wall -Wextra -Wno-unknown-warning-option)
endif()

if(IRONLAP_SANITIZE)
  find_file(IRONLAP_GL_DRIVER swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri /usr/lib/dri NO_DEFAULT_PATH)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so OUTPUT_VARIABLE IRONLAP_ASAN_RUNTIME
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${IRONLAP_ASAN_RUNTIME}")
    set(IRONLAP_ASAN_RUNTIME "")
  endif()
endif()

function(ironlap_apply_flags target)
  target_compile_options(${target} PRIVATE ${IRONLAP_WARNINGS})
  if(IRONLAP_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(IRONLAP_FUZZ)
    # Coverage for libFuzzer in every library; only the fuzz programs link its main().
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Precompiled headers: the standard library, glm and (for the tests) GoogleTest headers that
# nearly every source includes are parsed once for all libraries and once for all tests, not once
# a source: a source of ours reads about 120,000 lines of them. Two anchor targets build the
# headers with the libraries' and the tests' flags; every other target reuses theirs. On in the
# sanitizer build only: at -O3, g++ 12 inlines std::string differently with the headers precompiled
# and reports false -Warray-bounds errors in it (TrackBuilder.cpp, the race tests).
option(IRONLAP_PCH "Precompile the standard, glm and GoogleTest headers" OFF)
set(IRONLAP_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <filesystem> <fstream> <functional> <map>
  <memory> <optional> <set> <string> <string_view> <unordered_map> <unordered_set> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp>)

function(ironlap_use_pch target kind)
  if(NOT IRONLAP_PCH)
    return()
  endif()
  set(anchor ironlap_pch_${kind})
  if(NOT TARGET ${anchor})
    add_library(${anchor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PchAnchor.cpp)
    target_link_libraries(${anchor} PRIVATE glm::glm)
    if(kind STREQUAL "test")
      target_link_libraries(${anchor} PRIVATE GTest::gtest)
      target_compile_definitions(${anchor} PRIVATE IRONLAP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
      ironlap_test_flags(${anchor})
      target_precompile_headers(${anchor} PRIVATE ${IRONLAP_PCH_HEADERS} <gtest/gtest.h>)
    else()
      ironlap_apply_flags(${anchor})
      target_precompile_headers(${anchor} PRIVATE ${IRONLAP_PCH_HEADERS})
    endif()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${anchor})
endfunction()

# ironlap_library(NAME SOURCES a.cpp ... DEPS lib ... [PRIVATE_DEPS lib ...])
function(ironlap_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(IRONLAP_SANITIZE)
    target_link_options(${name} PUBLIC -fsanitize=address,undefined)
  endif()
  ironlap_apply_flags(${name})
  ironlap_use_pch(${name} lib)
  ironlap_record_layer(${name} ${CMAKE_CURRENT_SOURCE_DIR} "${ARG_DEPS}" "${ARG_PRIVATE_DEPS}")
endfunction()

# ironlap_executable(NAME SOURCES a.cpp ... DEPS lib ...)
function(ironlap_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  ironlap_apply_flags(${name})
  ironlap_record_layer(${name} ${CMAKE_CURRENT_SOURCE_DIR} "" "${ARG_DEPS}")
endfunction()

# The compile and link flags of a test executable.
function(ironlap_test_flags target)
  if(IRONLAP_SANITIZE)
    # The code under test (every library, the test-support library) is instrumented; the test files
    # themselves, mostly GoogleTest's macros, are not: instrumenting them doubled the sanitizer
    # build's time for no finding, and the checks still catch what the tests make the game do.
    target_compile_options(${target} PRIVATE ${IRONLAP_WARNINGS} -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  else()
    ironlap_apply_flags(${target})
  endif()
endfunction()

# ironlap_test(NAME SOURCES a.cpp ... DEPS lib ...): one GoogleTest executable, registered with CTest.
# Each test is named "<executable>.<Suite>.<Test>" so that `ctest -R <executable>` picks them out.
function(ironlap_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE IRONLAP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  ironlap_test_flags(${name})
  ironlap_use_pch(${name} test)
  set(test_properties "")
  if(IRONLAP_SANITIZE AND IRONLAP_GL_DRIVER AND IRONLAP_ASAN_RUNTIME)
    # Mesa unloads its software driver when a display closes; preloaded, it stays mapped, so that
    # LeakSanitizer still sees the blocks the driver keeps (tests/lsan.supp).
    set(test_properties PROPERTIES ENVIRONMENT "LD_PRELOAD=${IRONLAP_ASAN_RUNTIME}:${IRONLAP_GL_DRIVER}")
  endif()
  gtest_discover_tests(${name} TEST_PREFIX "${name}." WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} DISCOVERY_TIMEOUT 60
                       ${test_properties})
endfunction()

# ironlap_benchmark(NAME SOURCES a.cpp ... DEPS lib ...)
function(ironlap_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE IRONLAP_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  ironlap_apply_flags(${name})
endfunction()
