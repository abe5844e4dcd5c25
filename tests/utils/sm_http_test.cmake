sunmere_add_test(sm_http_test SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/sm_http_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sm_http_browser_test.cpp)

# The stand-in browser, built beside the test executable.
add_executable(url_recorder ${CMAKE_CURRENT_LIST_DIR}/url_recorder.cpp)
target_link_options(url_recorder PRIVATE -municode -mwindows)  # no console window on the test screen
set_target_properties(url_recorder PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/sm_http_test)
add_dependencies(sm_http_test url_recorder)
