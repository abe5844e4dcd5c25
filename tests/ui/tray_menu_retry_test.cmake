sunmere_add_test(tray_menu_retry_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/tray_menu_retry_test.cpp)
