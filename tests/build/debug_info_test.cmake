# Reads its own symbols, and the program's: the path of sunmere.exe on the
# drive Wine maps to the root folder.
sunmere_add_test(debug_info_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/debug_info_test.cpp SYMBOLS
                 ENVIRONMENT "SUNMERE_PROGRAM=Z:$<TARGET_FILE:sunmere>")
target_link_libraries(debug_info_test PRIVATE dbghelp)
add_dependencies(debug_info_test sunmere)
