sunmere_add_test(sunmere_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sunmere_test.cpp)
