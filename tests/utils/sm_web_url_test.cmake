sunmere_add_test(sm_web_url_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_web_url_test.cpp)
