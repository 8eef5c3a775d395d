# The real network clients: libcurl for SMTP (STARTTLS, validated certificates).
dungeon_library(platform_net ${CMAKE_CURRENT_LIST_DIR} DEPS engine CURL::libcurl)
dungeon_tests(platform_net ${CMAKE_CURRENT_LIST_DIR} DEPS OpenSSL::SSL OpenSSL::Crypto)
