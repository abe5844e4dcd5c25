sunmere_add_test(hotkey_manager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/hotkey_manager_test.cpp RESOURCE_LOCK hotkeys)
