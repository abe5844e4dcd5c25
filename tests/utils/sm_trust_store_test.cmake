sunmere_add_test(sm_trust_store_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_trust_store_test.cpp)
