sunmere_add_test(lexoria_reply_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexoria_reply_test.cpp)
