sunmere_add_test(config_manager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/config_manager_test.cpp)
