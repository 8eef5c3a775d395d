# The drawn frame: the scene's top view and the UI canvases drawn in software into the engine's
# own image, texts through Debian's FreeType with a font of a Debian font package. FreeType stays
# private: the libraries above compile as before.
find_package(Freetype REQUIRED)
dungeon_library(engine_draw ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core engine_render engine_physics engine_ui)
target_link_libraries(engine_draw PRIVATE Freetype::Freetype)
target_compile_definitions(engine_draw PRIVATE DUNGEON_FONT_FILE="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
dungeon_tests(engine_draw ${CMAKE_CURRENT_LIST_DIR})
