sunmere_add_test(ui_layout_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_layout_test.cpp)
target_link_libraries(ui_layout_test PRIVATE duilib)
