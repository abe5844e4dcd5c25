sunmere_add_test(sm_http_exit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_http_exit_test.cpp)
