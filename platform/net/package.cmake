# Real network clients over libcurl (the one package here that is not a stand-in): HTTP, and SMTP
# with STARTTLS and validated certificates.
dungeon_library(platform_net ${CMAKE_CURRENT_LIST_DIR} DEPS engine CURL::libcurl)
dungeon_tests(platform_net ${CMAKE_CURRENT_LIST_DIR} DEPS OpenSSL::SSL OpenSSL::Crypto)
