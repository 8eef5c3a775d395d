# The desktop window and its devices through Debian's SDL2: the only library that links it, so
# everything else builds and tests without a display.
find_package(SDL2 REQUIRED)
dungeon_library(engine_window ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_render)
target_link_libraries(engine_window PRIVATE SDL2::SDL2)
dungeon_tests(engine_window ${CMAKE_CURRENT_LIST_DIR})
