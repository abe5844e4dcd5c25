# Shows the abnormal-end box on the test screen.
sunmere_add_test(crash_handler_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/crash_handler_test.cpp
                 RESOURCE_LOCK screen SYMBOLS)
# A full-memory dump and a symbol load: slow on a busy machine.
set_tests_properties(crash_handler_test PROPERTIES TIMEOUT 600)
