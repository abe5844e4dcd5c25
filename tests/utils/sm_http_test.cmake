sunmere_add_test(sm_http_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sm_http_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sm_http_browser_test.cpp)
sunmere_test_url_recorder(sm_http_test)
