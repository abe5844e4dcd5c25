# The include rule of the layers: a file includes project headers only from its
# own layer and from the layers below it.
#
#   utils  <-  config  <-  logic  <-  ui        duilib (the window library) builds on utils alone
#
# Tests and their helpers follow the layer they test (tests/utils like utils, and
# so on); the shared helpers in tests/support may use every layer but the windows.
#
#   cmake -DROOT=<checkout> [-DSTAMP=<file touched on success>] -P check_includes.cmake
#
# Project headers are the includes whose path starts with one of the folders
# below ("logic/user_manager.h" or <logic/user_manager.h>); other includes are
# not looked at. Fails with the list of offending lines.

if(NOT ROOT)
  message(FATAL_ERROR "check_includes: ROOT is not set")
endif()

set(project_folders utils config logic ui duilib tests)

# folder (relative to ROOT) -> the project folders its files may include.
set(allowed_utils utils)
set(allowed_config utils config)
set(allowed_logic utils config logic)
set(allowed_duilib utils duilib)
set(allowed_ui utils config logic duilib ui)
set(allowed_tests/utils utils tests)
set(allowed_tests/config utils config tests)
set(allowed_tests/logic utils config logic tests)
set(allowed_tests/duilib utils duilib tests)
set(allowed_tests/ui utils config logic duilib ui tests)
set(allowed_tests/standin utils tests)
set(allowed_tests/support utils config logic tests)
set(checked_folders utils config logic duilib ui tests/utils tests/config tests/logic tests/duilib tests/ui
    tests/standin tests/support)

set(violations "")
foreach(folder ${checked_folders})
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(file ${files})
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      if(NOT line MATCHES "#[ \t]*include[ \t]*[\"<]([^/\">]+)/")
        continue()
      endif()
      set(included ${CMAKE_MATCH_1})
      list(FIND project_folders ${included} is_project)
      list(FIND allowed_${folder} ${included} is_allowed)
      if(is_project GREATER -1 AND is_allowed EQUAL -1)
        file(RELATIVE_PATH relative ${ROOT} ${file})
        string(STRIP "${line}" line)
        string(APPEND violations "  ${relative}: ${line} (${folder} may include ${allowed_${folder}})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "A layer includes a header of a layer above it:\n${violations}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
