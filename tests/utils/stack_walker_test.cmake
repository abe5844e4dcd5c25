sunmere_add_test(stack_walker_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/stack_walker_test.cpp SYMBOLS)
# Loading the symbols of every module is slow on a busy machine.
set_tests_properties(stack_walker_test PROPERTIES TIMEOUT 600)
