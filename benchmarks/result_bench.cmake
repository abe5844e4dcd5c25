# Run on an X server: scripts/xvfb-run-private scripts/wine-test build/benchmarks/result_bench.exe [rounds]
add_executable(result_bench ${CMAKE_CURRENT_LIST_DIR}/result_bench.cpp)
target_link_libraries(result_bench PRIVATE sunmere_ui)
target_compile_options(result_bench PRIVATE ${SUNMERE_WARNINGS_AS_ERRORS})
add_custom_target(result_bench_resources
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/resource ${CMAKE_CURRENT_BINARY_DIR}/resource
    VERBATIM)
add_dependencies(result_bench result_bench_resources)
