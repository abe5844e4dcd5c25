# The stand-ins' demo mode, in plain Python (no Wine): Tesseract's rows grouped
# into lines, the translator of each pair, failing tools.
add_test(NAME standin_demo_test COMMAND python3 -m unittest -v test_demo WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/standin)
set_tests_properties(standin_demo_test PROPERTIES TIMEOUT 60 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
