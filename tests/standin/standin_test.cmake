# A Windows test process reaching its stand-in through the test helpers.
sunmere_add_test(standin_reach_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/standin_reach_test.cpp)
