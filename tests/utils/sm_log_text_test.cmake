sunmere_add_test(sm_log_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_log_text_test.cpp)
