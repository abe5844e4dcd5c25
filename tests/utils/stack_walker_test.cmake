sunmere_add_test(stack_walker_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/stack_walker_test.cpp)
