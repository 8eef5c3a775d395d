# Engine animation: animators and their content reader, which quotes outside text through the text services.
dungeon_library(engine_animation ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_services)
dungeon_tests(engine_animation ${CMAKE_CURRENT_LIST_DIR})
