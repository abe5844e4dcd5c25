sunmere_add_test(ui_render_html_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_render_html_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/dui_test_window.cpp
                 RESOURCE_LOCK screen)
target_link_libraries(ui_render_html_test PRIVATE duilib)
