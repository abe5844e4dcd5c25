sunmere_add_test(blocking_queue_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/blocking_queue_test.cpp)
