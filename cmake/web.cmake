# The web build (emscripten, WebGL 2): the libraries that the desktop build
# finds through pkg-config come from build-web/deps (built by scripts/web from
# Debian's source packages) under the same target names, so the module graph
# above does not change. Header-only libraries come from the host's Debian
# packages through a folder of links, never the whole of the host's include
# folder (its C library headers are not emscripten's).

set(CORVELLE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH "the web build's libraries")
set(P "${CORVELLE_WEB_DEPS}")
if(NOT EXISTS "${P}/lib/libSDL2.a")
  message(FATAL_ERROR "no web libraries in ${P}: build them with scripts/web")
endif()

# Static libraries by full path: emcc reads -lSDL2_mixer as a request for its own port.
function(corvelle_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${L_INCLUDES})
  target_link_libraries(${name} INTERFACE ${L_LIBS})
endfunction()

corvelle_web_library(PkgConfig::SDL2 INCLUDES ${P}/include/SDL2 ${P}/include LIBS ${P}/lib/libSDL2.a)
corvelle_web_library(PkgConfig::SDL2_TTF INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_ttf.a ${P}/lib/libfreetype.a)
corvelle_web_library(PkgConfig::SDL2_MIXER INCLUDES ${P}/include/SDL2 LIBS ${P}/lib/libSDL2_mixer.a)
corvelle_web_library(PkgConfig::BULLET INCLUDES ${P}/include/bullet
  LIBS ${P}/lib/libBulletDynamics.a ${P}/lib/libBulletCollision.a ${P}/lib/libLinearMath.a)
corvelle_web_library(PkgConfig::SQLITE INCLUDES ${P}/include LIBS ${P}/lib/libsqlite3.a)
# GL ES 3 and EGL are emscripten's own (WebGL 2).
corvelle_web_library(PkgConfig::GLES)
corvelle_web_library(PkgConfig::EGL)
corvelle_web_library(Threads::Threads)

set(CORVELLE_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${CORVELLE_HOST_HEADERS}")
foreach(dir glm nlohmann stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${CORVELLE_HOST_HEADERS}/${dir}" SYMBOLIC)
endforeach()
corvelle_web_library(glm::glm INCLUDES ${CORVELLE_HOST_HEADERS})
corvelle_web_library(nlohmann_json::nlohmann_json INCLUDES ${CORVELLE_HOST_HEADERS})
set(STB_INCLUDE_DIR "${CORVELLE_HOST_HEADERS}/stb")

add_compile_options(-fexceptions)

# The program: corvelle.js (emscripten's loader), the wasm and one data package
# with the resources and the Latin font. The page around them (web/index.html,
# web/page.js) is put together by web/release.py into the release folder.
function(corvelle_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(funcs "${CMAKE_BINARY_DIR}/library-funcs.json")
  # SDL 2.26's audio calls these from JavaScript without declaring them.
  file(WRITE "${funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]")
  find_file(CORVELLE_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  target_link_options(${target} PRIVATE
    -fexceptions
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1 -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=FS
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${funcs}"
    # SHELL: keeps the repeated option: target options are de-duplicated.
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Resources@/assets/Resources"
    "SHELL:--preload-file ${CORVELLE_WEB_FONT}@/fonts/DejaVuSans.ttf")
endfunction()
