sunmere_add_test(qr_login_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/qr_login_test.cpp)

# The stand-in browser (the HTTP client's test recorder), built beside the test executable.
add_executable(qr_login_url_recorder ${CMAKE_SOURCE_DIR}/tests/utils/url_recorder.cpp)
target_link_options(qr_login_url_recorder PRIVATE -municode -mwindows)  # no console window on the test screen
set_target_properties(qr_login_url_recorder PROPERTIES OUTPUT_NAME url_recorder
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/qr_login_test)
add_dependencies(qr_login_test qr_login_url_recorder)
