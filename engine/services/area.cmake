# Engine services: files, preferences, crypto and encodings, JSON, text and dates.
dungeon_library(engine_services ${CMAKE_CURRENT_LIST_DIR} DEPS engine_core OpenSSL::Crypto nlohmann_json::nlohmann_json)
dungeon_tests(engine_services ${CMAKE_CURRENT_LIST_DIR})
