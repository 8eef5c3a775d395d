# Engine render state, and the image decoder over Debian's libpng and libjpeg.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
dungeon_library(engine_render ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core PNG::PNG JPEG::JPEG)
dungeon_tests(engine_render ${CMAKE_CURRENT_LIST_DIR})
