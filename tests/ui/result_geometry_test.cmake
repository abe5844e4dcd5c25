sunmere_add_test(result_geometry_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_geometry_test.cpp)
