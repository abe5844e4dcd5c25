sunmere_add_test(sm_api_reply_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_api_reply_test.cpp)
