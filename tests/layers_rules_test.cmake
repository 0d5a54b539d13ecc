# The layers check on a small tree of its own (tests/fixtures/layers/files): every
# planted file access outside the platform is refused at its line, a question of
# which platform the build is for outside the platform and the app is refused,
# and nothing else is.
#   cmake -DCHECK=<check_layers.cmake> -DFIXTURE=<tree> -DLAYERS_TABLE=<table> -DREPORT=<file>
#         -P tests/layers_rules_test.cmake

set(opens "game/opens_files.cpp:%: opens or changes a file itself: go through engine/platform (AssetFiles, UserFiles)")
set(expected "")
foreach(line 3 6 7 8 9 10 11 12 13 14)
  string(REPLACE "%" "${line}" failure "${opens}")
  list(APPEND expected "${failure}")
endforeach()
list(APPEND expected "game/asks_for_the_browser.cpp: asks which platform it is built for: use engine/platform/target.h")

file(REMOVE ${REPORT})
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DLAYERS_TABLE=${LAYERS_TABLE} -DREPORT=${REPORT} -P ${CHECK}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_QUIET)
if(code EQUAL 0)
  message(FATAL_ERROR "the layers check passed a tree that breaks its rules")
endif()
file(STRINGS ${REPORT} found)
list(SORT found)
list(SORT expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n  " got)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "the layers check refused\n  ${got}\nwhere it should refuse\n  ${want}")
endif()
list(LENGTH expected count)
message(STATUS "the layers check refuses the ${count} planted faults and nothing else")
