sunmere_add_test(sm_string_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_string_test.cpp)
# The same checks under the Western European code page.
sunmere_add_test_variant(sm_string_test_cp1252 sm_string_test ENVIRONMENT SUNMERE_TEST_LC=en_US.UTF-8)
# And under UTF-8 as the ANSI code page: Wine gives 65001 for a locale without
# a code page of its own.
sunmere_add_test_variant(sm_string_test_cp65001 sm_string_test ENVIRONMENT SUNMERE_TEST_LC=hi_IN.UTF-8)
