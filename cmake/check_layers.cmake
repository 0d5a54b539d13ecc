# The layering of the sources, checked by the test suite (ctest -R layers):
#   cmake -DSOURCE_DIR=<repo> [-DLAYERS_TABLE=<table>] [-DREPORT=<file>] -P cmake/check_layers.cmake
#
# The modules and what each may use come from cmake/layers.txt (the table the build
# reads too). A file of a module may include headers of its own module, of the
# modules below it that the table lets it use, and the single headers from above
# that its line names; nothing else of the project.
# Besides: the tools' programs never include the level editor's code (the editor
# stands on the game), and a module's internal/ headers are included only by that
# module (and the modules listed with it below). Any other include of the project
# fails the check with the file and the rule. Files and the question of which
# platform the build is for stay behind the platform (below).

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
if(NOT LAYERS_TABLE)
  set(LAYERS_TABLE ${SOURCE_DIR}/cmake/layers.txt)
endif()
corvelle_read_layers(${LAYERS_TABLE})
set(failures ${CORVELLE_LAYER_ERRORS})

# Internal headers and who besides their own folder may include them.
set(internal_users_render ui)

# Files are opened only by the platform (engine/platform: AssetFiles for what the
# game ships, UserFiles for the player's and the user's files, SystemFonts for the
# label fonts) and by the settings store's own SQLite file layer (engine/store).
# Tools, tests and benchmarks keep their own. Any other open, rename, removal,
# folder creation or file stream in engine/, game/ or app/ fails the check with
# the file and the line.
set(file_access_owners "^engine/(platform|store)/")
set(file_access_scanned "^(engine|game|app)/")
set(file_access_calls
    "(^|[^A-Za-z0-9_])(std::)?(i|o)?fstream([^A-Za-z0-9_]|$)"
    "(^|[^A-Za-z0-9_])(fopen|freopen|fdopen|opendir|mkdir|unlink|creat)[ \t]*\\("
    "(^|[^A-Za-z0-9_])::open[ \t]*\\("
    "(^|[^A-Za-z0-9_.>:])open[ \t]*\\(.*O_(RDONLY|WRONLY|RDWR)"
    "(^|[^A-Za-z0-9_])(std::|::)?rename[ \t]*\\("
    "(^|[^A-Za-z0-9_])(std::|::)?remove[ \t]*\\([^,]*\\)[ \t]*($|[!=)&|])"
    "(fs|filesystem)::(rename|remove|remove_all|copy|copy_file|create_director(y|ies)|resize_file|permissions)[ \t]*\\("
    "SDL_RWFromF(ile|P)|SDL_LoadFile|TTF_OpenFont(Index)?[ \t]*\\(|Mix_Load(WAV|MUS)[ \t]*\\(|stbi_(load|write_png)[ \t]*\\(")

# Which platform the build is for is asked only by the platform
# (engine/platform/target.h) and the app's start-up (engine/app, app/).
set(target_owners "^(engine/(platform|app)|app)/")
set(target_question "__EMSCRIPTEN__|EMSCRIPTEN_KEEPALIVE|emscripten\\.h")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/engine/*.h ${SOURCE_DIR}/engine/*.cpp
     ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp
     ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
     ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)
foreach(source ${sources})
  corvelle_layer_of(${source} module)
  set(folder "")
  if(source MATCHES "^engine/([^/]+)/")
    set(folder ${CMAKE_MATCH_1})
  endif()
  file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*" "\\1" included "${line}")
    corvelle_layer_of(${included} target)
    set(private "")
    if(included MATCHES "^engine/([^/]+)/internal/")
      set(private ${CMAKE_MATCH_1})
    endif()
    set(why "")
    if(module AND target AND NOT target STREQUAL module AND NOT target IN_LIST CORVELLE_LAYER_REACH_${module}
       AND NOT included IN_LIST CORVELLE_LAYER_HEADERS_${module})
      set(why "${module} may not use ${target} (cmake/layers.txt)")
    elseif(NOT module AND source MATCHES "^tools/" AND target STREQUAL "corvelle_editor")
      set(why "the game's tools never reach the level editor's code")
    elseif(private AND NOT folder STREQUAL private AND NOT folder IN_LIST internal_users_${private})
      set(why "engine/${private}/internal is private to engine/${private}")
    endif()
    if(why)
      list(APPEND failures "${source}: #include \"${included}\": ${why}")
    endif()
  endforeach()
  if(source MATCHES "${file_access_scanned}" AND NOT source MATCHES "${target_owners}")
    file(STRINGS ${SOURCE_DIR}/${source} asks REGEX "${target_question}")
    if(asks)
      list(APPEND failures "${source}: asks which platform it is built for: use engine/platform/target.h")
    endif()
  endif()
  if(source MATCHES "${file_access_scanned}" AND NOT source MATCHES "${file_access_owners}")
    # One list item per line: the characters CMake reads as list syntax go first.
    file(READ ${SOURCE_DIR}/${source} code)
    string(REGEX REPLACE "[][;\\]" " " code "${code}")
    string(REPLACE "\n" ";" code "${code}")
    set(number 0)
    foreach(line IN LISTS code)
      math(EXPR number "${number} + 1")
      foreach(call IN LISTS file_access_calls)
        if(line MATCHES "${call}")
          list(APPEND failures
               "${source}:${number}: opens or changes a file itself: go through engine/platform (AssetFiles, UserFiles)")
          break()
        endif()
      endforeach()
    endforeach()
  endif()
endforeach()

if(REPORT)
  # One failure a line, for the check's own test.
  list(JOIN failures "\n" report)
  file(WRITE ${REPORT} "${report}")
endif()

if(failures)
  # One line each, unwrapped, so that a search of the output finds them whole.
  foreach(failure ${failures})
    message(NOTICE "${failure}")
  endforeach()
  list(LENGTH failures count)
  message(FATAL_ERROR "layering broken: ${count} includes or table lines above")
endif()
list(LENGTH sources count)
message(STATUS "layering holds over ${count} files")
