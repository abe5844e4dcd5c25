sunmere_add_test(debug_info_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/debug_info_test.cpp)
target_link_libraries(debug_info_test PRIVATE dbghelp)
