sunmere_add_test(ui_blend_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_blend_test.cpp)
target_link_libraries(ui_blend_test PRIVATE duilib)
