sunmere_add_test(program_exit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_exit_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/ui_test_util.cpp ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 $<TARGET_OBJECTS:sunmere_shell_resources>
                 RESOURCE_LOCK screen hotkeys)
sunmere_test_resources(program_exit_test)
