# The stand-ins of the outside OCR and translation services, checked in plain
# Python (no Wine): signature verification, refusals and fixture answers.
add_test(NAME standin_services_test COMMAND python3 -m unittest -v test_services
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/standin)
set_tests_properties(standin_services_test PROPERTIES TIMEOUT 60 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
