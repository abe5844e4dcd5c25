sunmere_add_test(ui_round_border_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ui_round_border_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/dui_test_window.cpp RESOURCE_LOCK screen)
target_link_libraries(ui_round_border_test PRIVATE duilib)
