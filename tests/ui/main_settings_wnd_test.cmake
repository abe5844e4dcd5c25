sunmere_add_test(main_settings_wnd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_settings_wnd_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_CURRENT_LIST_DIR}/failing_nothrow_new.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 RESOURCE_LOCK screen)
sunmere_test_resources(main_settings_wnd_test)
sunmere_test_url_recorder(main_settings_wnd_test)
