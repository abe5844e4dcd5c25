sunmere_add_test(reply_target_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/reply_target_test.cpp)
