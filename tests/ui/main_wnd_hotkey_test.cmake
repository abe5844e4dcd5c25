# One process per case: the check runs once per process.
sunmere_add_test(main_wnd_hotkey_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_wnd_hotkey_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 $<TARGET_OBJECTS:sunmere_shell_resources>
                 RESOURCE_LOCK screen hotkeys)
sunmere_test_resources(main_wnd_hotkey_test)
sunmere_add_test_variant(main_wnd_hotkey_region_test main_wnd_hotkey_test ENVIRONMENT SUNMERE_TEST_TAKEN=region)
set_tests_properties(main_wnd_hotkey_region_test PROPERTIES RESOURCE_LOCK "screen;hotkeys")
