# Prints the window library's painting cost:
#   scripts/wine-test build/benchmarks/duilib_paint_bench.exe [frames]
add_executable(duilib_paint_bench ${CMAKE_CURRENT_LIST_DIR}/duilib_paint_bench.cpp)
target_link_libraries(duilib_paint_bench PRIVATE duilib)
target_compile_options(duilib_paint_bench PRIVATE ${SUNMERE_WARNINGS_AS_ERRORS})
