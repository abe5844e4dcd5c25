sunmere_add_test(qr_login_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/qr_login_test.cpp)
sunmere_test_url_recorder(qr_login_test)
