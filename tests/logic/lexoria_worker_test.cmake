sunmere_add_test(lexoria_worker_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexoria_worker_test.cpp)
