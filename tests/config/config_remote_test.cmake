sunmere_add_test(config_remote_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_remote_test.cpp)
