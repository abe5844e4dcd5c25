sunmere_add_test(lexoria_records_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexoria_records_test.cpp)
