# Float mode takes the hot-key lock as the result window's test does.
sunmere_add_test(main_wnd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_wnd_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 $<TARGET_OBJECTS:sunmere_shell_resources>
                 RESOURCE_LOCK screen hotkeys)
sunmere_test_resources(main_wnd_test)
sunmere_test_url_recorder(main_wnd_test)
