sunmere_add_test(result_answer_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/result_answer_test.cpp)
