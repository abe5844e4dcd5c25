sunmere_add_test(user_manager_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_manager_test.cpp)
