sunmere_add_test(page_leak_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/page_leak_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 RESOURCE_LOCK screen hotkeys)
sunmere_test_resources(page_leak_test)
