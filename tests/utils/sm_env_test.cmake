sunmere_add_test(sm_env_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_env_test.cpp)
