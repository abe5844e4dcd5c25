sunmere_add_test(main_utils_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/main_utils_test.cpp)
