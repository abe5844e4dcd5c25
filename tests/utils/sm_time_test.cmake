sunmere_add_test(sm_time_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_time_test.cpp)
