# Run on an X server: scripts/xvfb-run-private scripts/wine-test build/benchmarks/result_bench.exe [rounds]
add_executable(result_bench ${CMAKE_CURRENT_LIST_DIR}/result_bench.cpp)
target_link_libraries(result_bench PRIVATE sunmere_ui)
target_compile_options(result_bench PRIVATE ${SUNMERE_WARNINGS_AS_ERRORS})
# The skins beside the benchmarks: copied once, by the frame benchmark's target.
add_dependencies(result_bench ui_frame_bench_resources)
