sunmere_add_test(ui_markup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_markup_test.cpp)
target_link_libraries(ui_markup_test PRIVATE duilib)
