sunmere_add_test(sm_uuid_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_uuid_test.cpp)
