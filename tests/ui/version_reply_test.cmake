sunmere_add_test(version_reply_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/version_reply_test.cpp)
# The update page's texts under UTF-8 as the ANSI code page.
sunmere_add_test_variant(version_reply_test_cp65001 version_reply_test ENVIRONMENT SUNMERE_TEST_LC=hi_IN.UTF-8)
