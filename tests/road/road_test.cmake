# The whole program as a user drives it: the real sunmere.exe, linked with a
# copy of its resource folder into app/ beside the driver (the program keeps its settings
# and log folder beside itself), against the stand-in in demo mode as
# scripts/run starts it; and the program under faults of the services.
sunmere_add_test(road_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/road_test.cpp ${CMAKE_CURRENT_LIST_DIR}/road_faults_test.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/road_program.cpp ${CMAKE_SOURCE_DIR}/tests/ui/ui_test_util.cpp
                 ${CMAKE_SOURCE_DIR}/tests/duilib/dui_test_window.cpp
                 ENVIRONMENT SUNMERE_STANDIN_DEMO=1
                 RESOURCE_LOCK screen hotkeys)
sunmere_test_resources(road_test)
# The executable is hard-linked, not copied: with its debug information it is
# over a hundred MB.
set(road_app ${CMAKE_CURRENT_BINARY_DIR}/road_test/app)
add_custom_target(road_test_app
    COMMAND ${CMAKE_COMMAND} -E make_directory ${road_app}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${road_app}/sunmere.exe
    COMMAND ${CMAKE_COMMAND} -E create_hardlink $<TARGET_FILE:sunmere> ${road_app}/sunmere.exe
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resource ${road_app}/resource
    VERBATIM)
add_dependencies(road_test road_test_app)
