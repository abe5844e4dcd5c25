sunmere_add_test(ui_string_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_string_test.cpp)
target_link_libraries(ui_string_test PRIVATE duilib)
