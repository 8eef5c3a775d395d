# The services deliver their scripted completions through the scheduler package.
dungeon_library(platform_services ${CMAKE_CURRENT_LIST_DIR} DEPS engine platform_scheduler)
dungeon_tests(platform_services ${CMAKE_CURRENT_LIST_DIR})
# The project's version, on the one source that reads it, so that a new version recompiles one file.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ApplicationInfo.cpp PROPERTIES
                            COMPILE_DEFINITIONS "DUNGEON_VERSION=\"${PROJECT_VERSION}\"" SKIP_PRECOMPILE_HEADERS ON)
