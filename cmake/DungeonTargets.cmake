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
  add_executable(${name}_tests ${sources})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIB} ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name}_tests PRIVATE DUNGEON_TEST_DATA="${dir}/tests/data"
                                                   DUNGEON_ASSETS="${DUNGEON_ROOT}/assets")
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# libFuzzer targets (clang, the "sanitize" preset): one program fuzz_<name> per .cpp in `dir`, linked
# to the game (or to LIB, for the engine's own readers), in <build>/fuzz/ where `./dev fuzz` runs them.
function(dungeon_fuzz_targets dir)
  cmake_parse_arguments(ARG "" "LIB" "" ${ARGN})
  if(NOT ARG_LIB)
    set(ARG_LIB game)
  endif()
  file(GLOB fuzz_sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(src ${fuzz_sources})
    get_filename_component(name ${src} NAME_WE)
    add_executable(fuzz_${name} ${src})
    target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIB})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  endforeach()
endfunction()
