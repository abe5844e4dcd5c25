sunmere_add_test(version_reply_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/version_reply_test.cpp)
