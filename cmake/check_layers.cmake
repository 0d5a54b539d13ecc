# The layering of the sources, checked by the test suite (ctest -R layers):
#   cmake -DSOURCE_DIR=<repo> -P cmake/check_layers.cmake
#
# Each engine folder may include only the folders below it in the module graph
# (the DEPS of CMakeLists.txt); engine/ never includes game/; game/ and tools/
# never include game/editor/ (the editor stands on the game); a module's
# internal/ headers are included only by that module (and the modules listed
# with it below). Any other include of the project fails the check with the
# file, the line and the rule.

cmake_minimum_required(VERSION 3.25)

set(core_group core math json assets)
set(allowed_core      ${core_group})
set(allowed_math      ${core_group})
set(allowed_json      ${core_group})
set(allowed_assets    ${core_group})
set(allowed_platform  ${core_group} platform)
set(allowed_store     ${core_group} store)
set(allowed_split     ${core_group} split)
set(allowed_tween     ${core_group} tween)
set(allowed_physics   ${core_group} physics)
set(allowed_render    ${core_group} platform render)
set(allowed_anim      ${core_group} tween anim)
set(allowed_input     ${core_group} platform input)
set(allowed_audio     ${core_group} audio)
set(allowed_ui        ${core_group} platform render input physics tween ui)
set(allowed_bindings  ${core_group} platform render input physics tween anim ui bindings)
set(allowed_app       ${core_group} platform store split tween physics render anim input audio ui bindings app)

# Internal headers and who besides their own module may include them.
set(internal_users_render ui)

set(failures "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
     ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)
foreach(source ${sources})
  string(REGEX MATCH "^[^/]+" top ${source})
  set(module "")
  if(top STREQUAL "engine")
    string(REGEX REPLACE "^engine/([^/]+)/.*" "\\1" module ${source})
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" included "${line}")
    set(why "")
    if(included MATCHES "^game/" AND top STREQUAL "engine")
      set(why "engine code includes game code")
    elseif(included MATCHES "^game/editor/" AND (top STREQUAL "game" OR top STREQUAL "tools")
           AND NOT source MATCHES "^game/editor/")
      set(why "the game and its tools never reach the level editor's code")
    elseif(included MATCHES "^engine/([^/]+)/")
      set(target ${CMAKE_MATCH_1})
      if(module AND NOT target IN_LIST allowed_${module})
        set(why "engine/${module} may not use engine/${target}")
      elseif(included MATCHES "^engine/[^/]+/internal/" AND NOT module STREQUAL target
             AND NOT module IN_LIST internal_users_${target})
        set(why "engine/${target}/internal is private to engine/${target}")
      endif()
    endif()
    if(why)
      list(APPEND failures "${source}: #include \"${included}\": ${why}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "layering broken:\n${text}")
endif()
list(LENGTH sources count)
message(STATUS "layering holds over ${count} files")
