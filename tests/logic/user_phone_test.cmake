sunmere_add_test(user_phone_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_phone_test.cpp)
