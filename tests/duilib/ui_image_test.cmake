sunmere_add_test(ui_image_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_image_test.cpp)
target_link_libraries(ui_image_test PRIVATE duilib)
