# Run on an X server: scripts/xvfb-run-private scripts/wine-test build/benchmarks/ui_frame_bench.exe [frames]
add_executable(ui_frame_bench ${CMAKE_CURRENT_LIST_DIR}/ui_frame_bench.cpp)
target_link_libraries(ui_frame_bench PRIVATE sunmere_ui)
add_custom_target(ui_frame_bench_resources
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resource ${CMAKE_CURRENT_BINARY_DIR}/resource
    VERBATIM)
add_dependencies(ui_frame_bench ui_frame_bench_resources)
