# The stand-ins of the outside OCR and translation services, checked in plain
# Python (no Wine): signature verification, refusals and fixture answers.
add_test(NAME standin_services_test COMMAND python3 -m unittest -v test_services
         WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/standin)
set_tests_properties(standin_services_test PROPERTIES TIMEOUT 60 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")

# A Windows test process reaching them at the base addresses that wine-test exports.
sunmere_add_test(services_reach_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/services_reach_test.cpp)
