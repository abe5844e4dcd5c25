sunmere_add_test(sm_hardware_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_hardware_test.cpp)
