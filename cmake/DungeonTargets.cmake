# Precompiled headers: the standard library headers most sources include, and for the test programs
# GoogleTest and GMock as well. Only headers that never change with the project's own code go here,
# so that touching a project header still recompiles its users alone. Each kind is compiled once, by
# a target of its own with nothing but the shared flags, and every target of the same flags reuses
# it; the macros a target adds (a test program's data folder) appear in none of these headers.
# GCC warns about a header it cannot use (-Winvalid-pch), an error with DUNGEON_WERROR, so a flag
# that parts one target from its owner shows instead of silently compiling the headers again.
set(DUNGEON_PCH_STD
  <algorithm> <array> <atomic> <chrono> <climits> <cmath> <concepts> <condition_variable>
  <coroutine> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <exception> <filesystem>
  <fstream> <functional> <iterator> <limits> <list> <map> <memory> <mutex> <new> <optional> <set>
  <span> <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <type_traits> <typeinfo>
  <unordered_map> <unordered_set> <utility> <variant> <vector>)
option(DUNGEON_PCH "Compile the standard library and test framework headers once, as precompiled headers" ON)

# Through ccache the headers are cached too, given -fpch-preprocess and the sloppiness below (the
# compiler's time macros and the fresh header's own times would else make every lookup miss).
# For clang ccache cannot share them: the header's path reaches the compiler behind -Xclang, where
# ccache leaves it absolute, so a header and every source using it miss in any other build folder,
# and ccache never takes a precompiled header in preprocessor mode. With clang and ccache the
# headers are therefore not precompiled, and the worktrees keep sharing one cache.
set(DUNGEON_PCH_CCACHE OFF)
if(DUNGEON_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(DUNGEON_PCH_CCACHE ON)
  else()
    set(DUNGEON_PCH OFF)
  endif()
endif()

# GCC 12 keeps no diagnostic pragmas in a precompiled header, so the standard library's own
# silencing of three optimiser warnings in its string copies (bits/char_traits.h) is lost, and they
# fire on std::string concatenations in the game's sources (false positives of that release).
# Users of the headers turn off those three; a build with DUNGEON_PCH=OFF keeps them. A later GCC
# gets them back: should it still lose the pragmas, the warnings show (errors with DUNGEON_WERROR).
function(dungeon_pch_flags target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
  endif()
  if(DUNGEON_PCH_CCACHE)
    target_compile_options(${target} PRIVATE -fpch-preprocess)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# `kind` is "lib" (the libraries' flags) or "test" (the test programs'); the owner is made on first use.
function(dungeon_use_pch target kind)
  if(NOT DUNGEON_PCH)
    return()
  endif()
  set(owner dungeon_pch_${kind})
  if(NOT TARGET ${owner})
    add_library(${owner} OBJECT ${DUNGEON_ROOT}/cmake/pch_owner.cpp)
    dungeon_pch_flags(${owner})
    if(kind STREQUAL "lib")
      target_precompile_headers(${owner} PRIVATE ${DUNGEON_PCH_STD})
      if(DUNGEON_SHARED_LIBS)
        set_target_properties(${owner} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        target_compile_options(${owner} PRIVATE -fno-semantic-interposition)
      endif()
    else()
      # TestPaths.h by its name below the checkout: an absolute path in the header list would
      # make the precompiled header, and every test source with it, differ between clones.
      target_precompile_headers(${owner} PRIVATE ${DUNGEON_PCH_STD} <gmock/gmock.h> <gtest/gtest.h>
                                <cmake/TestPaths.h>)
      target_include_directories(${owner} PRIVATE ${DUNGEON_ROOT})
      target_link_libraries(${owner} PRIVATE GTest::gmock GTest::gtest)
    endif()
  endif()
  dungeon_pch_flags(${target})
  target_precompile_headers(${target} REUSE_FROM ${owner})
endfunction()

# One library per area (static, or shared with DUNGEON_SHARED_LIBS), built from the .cpp files directly in its folder;
# its tests are the .cpp files of <folder>/tests, one executable per area.
set(DUNGEON_ROOT ${CMAKE_SOURCE_DIR})

# A shared library's calls to its own functions stay direct and inlinable, as in a static build.
function(dungeon_library_options name)
  if(DUNGEON_SHARED_LIBS)
    target_compile_options(${name} PRIVATE -fno-semantic-interposition)
  endif()
endfunction()

function(dungeon_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    add_library(${name} ${DUNGEON_LIBRARY_KIND} ${sources})
    dungeon_library_options(${name})
    dungeon_use_pch(${name} lib)
    target_include_directories(${name} PUBLIC ${DUNGEON_ROOT} ${DUNGEON_ROOT}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${DUNGEON_ROOT} ${DUNGEON_ROOT}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

function(dungeon_link name)
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${name} INTERFACE ${ARGN})
  else()
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Test data folders are found through DUNGEON_TEST_DATA (the tests/data folder of the area).
# LIB names the library under test when it is not the one called `name` (the game's folders);
# TIMEOUT (seconds, default 120, times DUNGEON_TIMEOUT_SCALE) bounds each test of the program.
function(dungeon_tests name dir)
  cmake_parse_arguments(ARG "" "LIB;TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_LIB)
    set(ARG_LIB ${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${DUNGEON_TIMEOUT_SCALE}")
  if(NOT DUNGEON_BUILD_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  # The program's folders stand in one generated source (cmake/TestPaths.h says why).
  set(paths ${CMAKE_CURRENT_BINARY_DIR}/${name}_tests_paths.cpp)
  file(CONFIGURE OUTPUT ${paths} CONTENT
       "const char* DungeonTestDataPath() { return \"${dir}/tests/data\"; }\nconst char* DungeonAssetsPath() { return \"${DUNGEON_ROOT}/assets\"; }\n")
  add_executable(${name}_tests ${sources} ${paths})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIB} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  dungeon_use_pch(${name}_tests test)
  if(NOT DUNGEON_PCH)
    target_compile_options(${name}_tests PRIVATE -include ${DUNGEON_ROOT}/cmake/TestPaths.h)
  endif()
  target_compile_definitions(${name}_tests PRIVATE "DUNGEON_TEST_DATA=DungeonTestDataPath()"
                                                   "DUNGEON_ASSETS=DungeonAssetsPath()")
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# The sources that guide the fuzz targets: libFuzzer's coverage (edge counters, comparison tracing)
# is compiled into the readers of outside data that the targets exist for, and nowhere else. The
# rest of the game is built with the sanitizers alone, so that the set-up and tear-down around a
# reader (the runtime, the scene, the services, the same game code for every input) add no
# features: libFuzzer's bookkeeping costs per feature of every input, and with the whole game
# counted it took most of each run. Each fuzz folder names its readers, relative to the checkout,
# in the library TARGET that builds them.
function(dungeon_fuzz_coverage target)
  set(files)
  foreach(file ${ARGN})
    list(APPEND files ${DUNGEON_ROOT}/${file})
  endforeach()
  # The list by a path from the build folder (compile commands name no absolute path, so that two
  # checkouts share the compiler cache), and its digest as a definition, so that a changed list
  # compiles those sources again.
  set(ignore ${DUNGEON_ROOT}/cmake/fuzz_coverage_ignore.txt)
  file(RELATIVE_PATH ignore_path ${CMAKE_BINARY_DIR} ${ignore})
  file(MD5 ${ignore} ignore_digest)
  set_property(DIRECTORY ${DUNGEON_ROOT} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ignore})
  set_property(SOURCE ${files} TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
               -fsanitize=fuzzer-no-link -fsanitize-coverage-ignorelist=${ignore_path}
               -DDUNGEON_FUZZ_COVERAGE_LIST=${ignore_digest})
  # A precompiled header is built without the coverage: the option must match it.
  set_property(SOURCE ${files} TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# libFuzzer targets (clang, the "sanitize" preset): one program fuzz_<name> per .cpp in `dir`, linked
# to the game (or to LIB, for the engine's own readers), in <build>/fuzz/ where `./dev fuzz` runs them.
function(dungeon_fuzz_targets dir)
  cmake_parse_arguments(ARG "" "LIB" "" ${ARGN})
  if(NOT ARG_LIB)
    set(ARG_LIB game)
  endif()
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(ignore ${DUNGEON_ROOT}/cmake/fuzz_coverage_ignore.txt)
  file(RELATIVE_PATH ignore_path ${CMAKE_BINARY_DIR} ${ignore})
  file(MD5 ${ignore} ignore_digest)
  foreach(src ${fuzz_sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIB})
    # The target's own source leaves the standard library's inline code out as the readers do: the
    # linker may keep this source's copy of a string or vector function, and a counted copy there
    # traced every comparison of every string the game touches.
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer -fsanitize-coverage-ignorelist=${ignore_path}
                           -DDUNGEON_FUZZ_COVERAGE_LIST=${ignore_digest})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
