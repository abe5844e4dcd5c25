sunmere_add_test(lexoria_sign_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/lexoria_sign_test.cpp)
