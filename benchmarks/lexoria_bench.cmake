# Run through the Wine wrapper, which starts the stand-in services:
#   scripts/wine-test build/benchmarks/lexoria_bench.exe [tasks]
add_executable(lexoria_bench ${CMAKE_CURRENT_LIST_DIR}/lexoria_bench.cpp)
target_link_libraries(lexoria_bench PRIVATE sunmere_logic sunmere_test_support psapi)
target_compile_options(lexoria_bench PRIVATE ${SUNMERE_WARNINGS_AS_ERRORS})
