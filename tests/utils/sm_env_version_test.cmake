# With the project's version resource.
math(EXPR sunmere_version_number
     "${PROJECT_VERSION_MAJOR} * 1000000 + ${PROJECT_VERSION_MINOR} * 1000 + ${PROJECT_VERSION_PATCH}")
sunmere_add_test(sm_env_version_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/sm_env_version_test.cpp)
target_compile_definitions(sm_env_version_test PRIVATE
    SUNMERE_TEST_VERSION_NUMBER=${sunmere_version_number}
    "SUNMERE_TEST_VERSION_TEXT=\"${PROJECT_VERSION}\"")

# With product version 12.0.7.3 instead (so not through sunmere_add_test, which
# links the project's resource).
set(sm_env_version_12 sm_env_version_12_test)
add_executable(${sm_env_version_12} ${CMAKE_CURRENT_LIST_DIR}/sm_env_version_test.cpp ${CMAKE_CURRENT_LIST_DIR}/${sm_env_version_12}.rc)
target_compile_definitions(${sm_env_version_12} PRIVATE SUNMERE_TEST_VERSION_NUMBER=12000007 "SUNMERE_TEST_VERSION_TEXT=\"12.0.7\"")
target_link_libraries(${sm_env_version_12} PRIVATE sunmere_test_support)
target_compile_options(${sm_env_version_12} PRIVATE ${SUNMERE_WARNINGS_AS_ERRORS})
set_target_properties(${sm_env_version_12} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${sm_env_version_12})
add_test(NAME ${sm_env_version_12} COMMAND ${sm_env_version_12} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${sm_env_version_12})
set_tests_properties(${sm_env_version_12} PROPERTIES TIMEOUT 300)
