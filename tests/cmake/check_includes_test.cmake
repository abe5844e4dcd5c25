# The layers' include rule, on cases of its own and on the checked-in tree (on
# the host, no Wine).
add_test(NAME check_includes_test
         COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/check_includes.cmake
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/check_includes_test -DSOURCE=${CMAKE_SOURCE_DIR}
                 -P ${CMAKE_CURRENT_LIST_DIR}/check_includes_cases.cmake)
set_tests_properties(check_includes_test PROPERTIES TIMEOUT 60)
