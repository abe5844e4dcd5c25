# The project's own C++ files are formatted with the repository's .clang-format
# (on the host, no Wine).
add_test(NAME check_format_test COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-format)
set_tests_properties(check_format_test PROPERTIES TIMEOUT 120)
