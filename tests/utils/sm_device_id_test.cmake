sunmere_add_test(sm_device_id_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_device_id_test.cpp)
