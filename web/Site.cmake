# The browser site: the game compiled to WebAssembly with its page, its assets packed into one
# data file, and a CJK font cut down to the game's characters. `make web` builds the target
# `site` into <build>/site/.
set(site ${CMAKE_BINARY_DIR}/site)
set(web ${CMAKE_SOURCE_DIR}/web)

# fontTools comes from Debian's python3-fonttools, so the system's interpreter runs the cut.
find_program(TW_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TW_FC_MATCH fc-match REQUIRED)
set(fonts ${CMAKE_BINARY_DIR}/fonts)
set(font_outputs)
file(GLOB_RECURSE game_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h)
foreach(weight regular bold)
  set(pattern "Noto Sans CJK SC:lang=zh-cn")
  if(weight STREQUAL "bold")
    string(APPEND pattern ":bold")
  endif()
  execute_process(COMMAND ${TW_FC_MATCH} -f "%{file}:%{index}" "${pattern}"
                  OUTPUT_VARIABLE font_${weight} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT font_${weight} MATCHES "CJK")
    message(FATAL_ERROR "no Noto Sans CJK SC ${weight} found (scripts/install-deps installs fonts-noto-cjk)")
  endif()
  add_custom_command(OUTPUT ${fonts}/${weight}.otf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${fonts}
    COMMAND ${TW_SYSTEM_PYTHON} ${web}/subset_font.py "${font_${weight}}" ${fonts}/${weight}.otf ${CMAKE_SOURCE_DIR}/game
    DEPENDS ${web}/subset_font.py ${game_texts}
    COMMENT "Cutting the ${weight} CJK font to the game's characters")
  list(APPEND font_outputs ${fonts}/${weight}.otf)
endforeach()
add_custom_target(web_fonts DEPENDS ${font_outputs})

add_executable(tintway_web ${CMAKE_SOURCE_DIR}/tools/tintway/main.cpp ${web}/Hooks.cpp)
target_link_libraries(tintway_web PRIVATE tw_sim)
add_dependencies(tintway_web web_fonts)
file(GLOB_RECURSE site_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET tintway_web APPEND PROPERTY LINK_DEPENDS ${web}/pre.js ${font_outputs} ${site_inputs})
set_target_properties(tintway_web PROPERTIES OUTPUT_NAME tintway SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(tintway_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL's audio resumes the page's sound at the first touch or key through these library
  # functions (named in a file: a '$' does not pass through the build tool's escaping).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web}/library-functions.json
  # The data file is packed with LZ4 and unpacked in memory as files are opened.
  -sLZ4=1
  "-sEXPORTED_FUNCTIONS=['_main','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','ENV','FS','IDBFS','addRunDependency','removeRunDependency']"
  # SHELL: keeps each flag with its value (CMake folds repeated options together).
  "SHELL:--pre-js ${web}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" "SHELL:--preload-file ${fonts}@/fonts")
# The compiler's JavaScript optimiser needs Debian's acorn, which a Node.js from elsewhere does not
# look for.
set_property(TARGET tintway_web PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
# The page is our own, not the compiler's shell: it loads tintway.js, which loads the rest.
add_custom_command(OUTPUT ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web}/index.html ${site}/index.html
  DEPENDS ${web}/index.html)
add_custom_target(site ALL DEPENDS tintway_web ${site}/index.html)
