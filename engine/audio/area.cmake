# Engine audio: clips, sources and the mixer; the clip table reader quotes outside text through the text services.
dungeon_library(engine_audio ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_services)
dungeon_tests(engine_audio ${CMAKE_CURRENT_LIST_DIR})
