# The game keeps no state in process-wide statics, checked by the test suite
# (ctest -R layers):
#   cmake -DSOURCE_DIR=<repo> -P cmake/check_game_state.cmake
#
# A static handle or pointer in game/ (`static inline eng::Ref<T> inst;`,
# `static T* instance = ...;`, a static unique_ptr or shared_ptr) would be shared by
# every World of the process: two games in one process (tests, the automatic
# player) would see each other's ball, stage or progress. Keep such state per
# World instead: `static inline eng::WorldRef<T> inst;` or an eng::WorldSlot
# (engine/core/world_slot.h). Each offending line fails the check with its file
# and line.

cmake_minimum_required(VERSION 3.25)

string(ASCII 31 semicolon)
set(type_pattern "(eng::)?Ref<.*>|std::(unique_ptr|shared_ptr|weak_ptr)<.*>|[A-Za-z_:<>]+[ \t]*\\*+")
set(static_pattern "^[ \t]*static[ \t]+(inline[ \t]+)?(thread_local[ \t]+)?(${type_pattern})[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*(=|${semicolon}|\\{)")

set(failures 0)
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
foreach(source ${sources})
  # Semicolons would split the lines into list items: they stand in as a control
  # character while the lines are matched.
  file(READ ${SOURCE_DIR}/${source} text)
  string(REPLACE ";" "${semicolon}" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "${static_pattern}" AND NOT line MATCHES "constexpr")
      string(STRIP "${line}" shown)
      string(REPLACE "${semicolon}" ";" shown "${shown}")
      # One line each, unwrapped, so that a search of the output finds them whole.
      message(NOTICE "${source}:${number}: ${shown}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "game state in process-wide statics: ${failures} (keep it per World: eng::WorldRef, eng::WorldSlot)")
endif()
list(LENGTH sources count)
message(STATUS "no process-wide game state over ${count} files")
