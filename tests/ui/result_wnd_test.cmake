# Float mode registers the global hot keys and their atoms: it holds the hot-key lock too.
sunmere_add_test(result_wnd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_wnd_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 RESOURCE_LOCK screen hotkeys)
sunmere_test_resources(result_wnd_test)
