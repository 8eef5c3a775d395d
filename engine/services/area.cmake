# Engine services: files, preferences, crypto and encodings, JSON, text and dates.
dungeon_library(engine_services ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core OpenSSL::Crypto nlohmann_json::nlohmann_json)
# The text checks walk every byte sequence at every vector width: about 90 s alone without
# optimisation under the sanitizers and libFuzzer's coverage hooks.
dungeon_tests(engine_services ${CMAKE_CURRENT_LIST_DIR} TIMEOUT 600)
