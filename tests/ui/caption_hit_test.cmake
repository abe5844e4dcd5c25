sunmere_add_test(caption_hit_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/caption_hit_test.cpp)
