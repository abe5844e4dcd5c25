# The stand-in service itself, on the host (no Wine).
add_test(NAME standin_py COMMAND python3 -m unittest test_standin WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/standin)
set_tests_properties(standin_py PROPERTIES TIMEOUT 120 ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)

# A Windows test process reaching its stand-in through the test helpers.
sunmere_add_test(standin_reach_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/standin_reach_test.cpp)
