sunmere_add_test(sm_curl_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_curl_test.cpp)
