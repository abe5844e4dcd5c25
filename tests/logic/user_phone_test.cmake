sunmere_add_test(user_phone_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_phone_test.cpp)
# The server's texts in the boxes and in the log under UTF-8 as the ANSI code
# page (Windows' "Use Unicode UTF-8" option) and under a code page without
# Chinese.
sunmere_add_test_variant(user_phone_test_cp65001 user_phone_test ENVIRONMENT SUNMERE_TEST_LC=hi_IN.UTF-8)
sunmere_add_test_variant(user_phone_test_cp1252 user_phone_test ENVIRONMENT SUNMERE_TEST_LC=en_US.UTF-8)
