sunmere_add_test(main_wnd_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_wnd_text_test.cpp)
