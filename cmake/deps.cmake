# The cross-built libraries under SUNMERE_DEPS, as one interface target.
function(sunmere_find_lib var)
  find_library(${var} NAMES ${ARGN} PATHS ${SUNMERE_DEPS}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endfunction()

sunmere_find_lib(SUNMERE_LIB_CURL curl)
sunmere_find_lib(SUNMERE_LIB_SSL ssl)
sunmere_find_lib(SUNMERE_LIB_CRYPTO crypto)
sunmere_find_lib(SUNMERE_LIB_XERCES xerces-c xerces-c_3 xerces-c-3.2)
sunmere_find_lib(SUNMERE_LIB_JSONCPP jsoncpp jsoncpp_static)

add_library(sunmere_deps INTERFACE)
target_include_directories(sunmere_deps SYSTEM INTERFACE ${SUNMERE_DEPS}/include)
target_compile_definitions(sunmere_deps INTERFACE
    CURL_STATICLIB XERCES_STATIC_LIBRARY FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL SPDLOG_HEADER_ONLY)
target_link_libraries(sunmere_deps INTERFACE
    ${SUNMERE_LIB_CURL} ${SUNMERE_LIB_SSL} ${SUNMERE_LIB_CRYPTO} ${SUNMERE_LIB_XERCES} ${SUNMERE_LIB_JSONCPP}
    ws2_32 crypt32 bcrypt advapi32 user32 gdi32 gdiplus shell32 shlwapi ole32 oleaut32 uuid wbemuuid
    comctl32 version imm32 winmm msimg32)

set(THREADS_PREFER_PTHREAD_FLAG ON)
