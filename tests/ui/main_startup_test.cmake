# Each case runs the start-up in a child process started from a copy of
# the test executable in a folder of its own (startup/<case>/ beside it).
sunmere_add_test(main_startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_startup_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 RESOURCE_LOCK screen)
sunmere_test_resources(main_startup_test)
