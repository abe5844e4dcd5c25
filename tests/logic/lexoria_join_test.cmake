sunmere_add_test(lexoria_join_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexoria_join_test.cpp)
