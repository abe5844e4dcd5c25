sunmere_add_test(sm_http_stop_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_http_stop_test.cpp)
