# Cases of the layers' include rule (cmake/check_includes.cmake), each checked
# on a small tree of its own:
#   cmake -DCHECK=<check_includes.cmake> -DWORK=<scratch folder> -P check_includes_cases.cmake
# Each case: folder of the file | its include line | ok or refused.
set(cases
    "utils|#include \"utils/sm_log.h\"|ok"
    "utils|#include \"logic/user_manager.h\"|refused"
    "utils|#include <logic/user_manager.h>|refused"
    "utils|#  include \"config/config_manager.h\"|refused"
    "utils|#include <windows.h>|ok"
    "utils|#include <nlohmann/json.hpp>|ok"
    "config|#include \"config/sunmere.h\"|ok"
    "config|#include \"logic/user_messages.h\"|refused"
    "logic|#include \"config/config_manager.h\"|ok"
    "logic|#include \"ui/main_wnd.h\"|refused"
    "logic|#include \"duilib/ui_control.h\"|refused"
    "duilib|#include \"utils/sm_log.h\"|ok"
    "duilib|#include \"config/config_manager.h\"|refused"
    "duilib|#include \"ui/main_wnd.h\"|refused"
    "ui|#include \"duilib/ui_control.h\"|ok"
    "ui|#include \"logic/user_manager.h\"|ok"
    "tests/utils|#include \"tests/support/standin.h\"|ok"
    "tests/utils|#include \"logic/user_manager.h\"|refused"
    "tests/config|#include \"logic/user_messages.h\"|refused"
    "tests/logic|#include \"config/config_manager.h\"|ok"
    "tests/logic|#include \"ui/result_wnd.h\"|refused")

set(failures "")
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 line)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(root ${WORK}/case${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${folder}/file.cpp "// case ${index}\n${line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
  if(result EQUAL 0)
    set(outcome ok)
  else()
    set(outcome refused)
  endif()
  if(NOT outcome STREQUAL expected)
    string(APPEND failures "  ${folder}: ${line}: ${outcome}, expected ${expected}\n")
  endif()
endforeach()

# The checked-in tree itself keeps the rule.
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SOURCE} -P ${CHECK} RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  string(APPEND failures "  the checked-in tree: ${output}\n")
endif()

if(failures)
  message(FATAL_ERROR "Include rule cases failed:\n${failures}")
endif()
message(STATUS "${index} include rule cases as expected")
