# The services deliver their scripted completions through the scheduler package.
dungeon_library(platform_services ${CMAKE_CURRENT_LIST_DIR} DEPS engine platform_scheduler)
dungeon_tests(platform_services ${CMAKE_CURRENT_LIST_DIR})
