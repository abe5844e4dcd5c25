# Not a test: writes PNGs of the program's windows (scripts/screenshots runs it).
add_executable(ui_screenshots ${CMAKE_CURRENT_LIST_DIR}/ui_screenshots.cpp ${CMAKE_SOURCE_DIR}/tests/ui/ui_test_util.cpp
               ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
               $<TARGET_OBJECTS:sunmere_shell_resources> $<TARGET_OBJECTS:sunmere_version>)
target_link_libraries(ui_screenshots PRIVATE sunmere_ui sunmere_test_support)
target_compile_options(ui_screenshots PRIVATE ${SUNMERE_WARNINGS_AS_ERRORS})
sunmere_without_debug_information(ui_screenshots)
set_target_properties(ui_screenshots PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/ui_screenshots)
add_custom_target(ui_screenshots_resources
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resource ${CMAKE_CURRENT_BINARY_DIR}/ui_screenshots/resource
    VERBATIM)
add_dependencies(ui_screenshots ui_screenshots_resources)
