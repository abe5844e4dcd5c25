sunmere_add_test(sm_string_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_string_test.cpp)
# The same checks under the Western European code page.
sunmere_add_test_variant(sm_string_test_cp1252 sm_string_test ENVIRONMENT SUNMERE_TEST_LC=en_US.UTF-8)
