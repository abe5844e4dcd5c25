sunmere_add_test(sm_wnd_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_wnd_test.cpp)
