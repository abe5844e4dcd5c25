sunmere_add_test(qr_login_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/qr_login_test.cpp)
sunmere_test_url_recorder(qr_login_test)
# The server's texts in the log under a code page without Chinese: the reply
# parsers only (the logins share the browser's record with the run above).
sunmere_add_test_variant(qr_login_test_cp1252 qr_login_test ENVIRONMENT SUNMERE_TEST_LC=en_US.UTF-8
                         GTEST_FILTER=QrLoginParse.*)
