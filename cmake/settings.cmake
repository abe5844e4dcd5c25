# The settings binding: C++ classes generated from config/sunmere.xsd by the
# host's xsdcxx into the build folder and compiled into sunmere_config. Included
# after sunmere_config is defined. Code includes it as "config/sunmere.h".
find_program(SUNMERE_XSDCXX NAMES xsdcxx xsd REQUIRED)

set(SUNMERE_SETTINGS_XSD ${CMAKE_SOURCE_DIR}/config/sunmere.xsd)
set(SUNMERE_SETTINGS_OUT ${CMAKE_BINARY_DIR}/generated/config)
add_custom_command(
    OUTPUT ${SUNMERE_SETTINGS_OUT}/sunmere.h ${SUNMERE_SETTINGS_OUT}/sunmere.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SUNMERE_SETTINGS_OUT}
    COMMAND ${SUNMERE_XSDCXX} cxx-tree --std c++11 --generate-serialization --root-element sunmere
            --parser-regex /sunmere/ParseSunmere/ --serializer-regex /sunmere/SerializeSunmere/
            --hxx-suffix .h --cxx-suffix .cpp --output-dir ${SUNMERE_SETTINGS_OUT} ${SUNMERE_SETTINGS_XSD}
    DEPENDS ${SUNMERE_SETTINGS_XSD}
    COMMENT "Generating the settings binding from sunmere.xsd"
    VERBATIM)
target_sources(sunmere_config PRIVATE ${SUNMERE_SETTINGS_OUT}/sunmere.cpp ${SUNMERE_SETTINGS_OUT}/sunmere.h)
# A system include folder: warnings of the generated header do not stop the build either.
target_include_directories(sunmere_config SYSTEM PUBLIC ${CMAKE_BINARY_DIR}/generated)
# Generated code: its warnings are reported but do not stop the build.
set_source_files_properties(${SUNMERE_SETTINGS_OUT}/sunmere.cpp PROPERTIES COMPILE_OPTIONS -Wno-error)
