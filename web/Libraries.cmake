# The browser build's libraries, under the target names the desktop build gets from pkg-config
# and find_package, made from the prefix that web/build-deps.sh fills (TW_WEB_DEPS). The game's
# libraries then link them unchanged.
set(TW_WEB_DEPS "" CACHE PATH "prefix of the libraries built for the browser (web/build-deps.sh)")
if(NOT EXISTS "${TW_WEB_DEPS}/stamp")
  message(FATAL_ERROR "TW_WEB_DEPS=${TW_WEB_DEPS} holds no finished library build: run `make web`")
endif()

# Exceptions stop at the loader's boundary, so the browser build catches them as the desktop does.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The compiler's built-in SDL 1 headers would shadow SDL2's.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
# A routine's end resumes the routine waiting on it by a tail call (symmetric transfer), which
# WebAssembly has as a feature of its own. libc++ 13 has only the experimental coroutine header,
# which clang 14 takes with a warning (engine/routine/Coroutine.h).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)

function(tw_web_library target)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES;DEFINES;DEPS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${A_LIBS})
    list(APPEND libs "${TW_WEB_DEPS}/lib/lib${l}.a")
  endforeach()
  set(includes "${TW_WEB_DEPS}/include")
  foreach(i ${A_INCLUDES})
    list(APPEND includes "${TW_WEB_DEPS}/include/${i}")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libs};${A_DEPS}"
    INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
endfunction()

tw_web_library(PkgConfig::SDL2 LIBS SDL2 INCLUDES SDL2)
tw_web_library(tw_web_freetype LIBS freetype INCLUDES freetype2)
tw_web_library(PkgConfig::SDL2_IMAGE LIBS SDL2_image DEPS PkgConfig::SDL2)
tw_web_library(PkgConfig::SDL2_TTF LIBS SDL2_ttf DEPS PkgConfig::SDL2 tw_web_freetype)
tw_web_library(PkgConfig::SQLITE3 LIBS sqlite3)
tw_web_library(box2d::box2d LIBS box2d)
tw_web_library(nlohmann_json::nlohmann_json)
# Header-only here: fmt's own implementation header, spdlog without its compiled part.
tw_web_library(fmt::fmt DEFINES FMT_HEADER_ONLY)
tw_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL DEPS fmt::fmt)
# No fontconfig in a browser: the site ships its font and names it in the environment.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
set(FONTCONFIG_FOUND OFF)
