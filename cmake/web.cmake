# The browser build (Emscripten). The libraries come from QW_WEB_PREFIX, built
# for the browser by scripts/web/build-libs.sh; nothing of the host's is used
# but the nlohmann/json headers copied there. The page itself (index.html,
# manifest, service worker, icons) comes from web/, finished beside the
# .wasm by scripts/web/page.py with the data and the cut fonts, and the pages
# shipped with the game (the privacy policy) are served beside it, so the
# game's links to them open in the browser.

set(QW_WEB_PREFIX "" CACHE PATH "Libraries built for the browser (scripts/web/build-libs.sh)")
if(NOT QW_WEB_PREFIX OR NOT EXISTS "${QW_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QW_WEB_PREFIX must name the folder scripts/web/build-libs.sh filled; "
                      "run scripts/build-web.sh instead of configuring by hand")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${QW_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${QW_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${QW_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(QW_ASSETS_AT "/assets" CACHE STRING "Where the built game finds its assets by default")

# No threads: they need shared memory, which a page gets only from a server
# that isolates it. Code with a worker thread runs its work inline instead.
add_compile_definitions(QW_SINGLE_THREADED=1)
# Exceptions: the template and script readers report bad input through them.
add_compile_options(-fexceptions)
# The toolchain's libc++ names coroutines std::experimental (see the header).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/cmake/web-include")
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fexceptions)

set(QW_WEB_PYTHON "/usr/bin/python3" CACHE FILEPATH "A Python with fontTools (Debian: python3-fonttools)")

function(qw_web_page target)
  set(page "${CMAKE_SOURCE_DIR}/web")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_libraries(${target} PRIVATE
    "${QW_WEB_PREFIX}/lib/libfreetype.a" "${QW_WEB_PREFIX}/lib/libharfbuzz.a"
    "${QW_WEB_PREFIX}/lib/libpng16.a" "${QW_WEB_PREFIX}/lib/libz.a")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
    -sEXIT_RUNTIME=1 -sINVOKE_RUN=1
    -sEXPORTED_RUNTIME_METHODS=[FS,ccall]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free,_qw_web_input_frame,_qw_web_frame,_qw_web_set_hidden,_qw_web_loop_state,_qw_web_pref_int,_qw_web_pref_string,_qw_web_solved_at,_qw_web_reduce_motion,_qw_web_press_point,_qw_web_shown_text,_qw_web_save_trouble_changed,_qw_web_back,_qw_web_field]
    # What SDL's own browser code calls (Emscripten's SDL port adds the same);
    # read from a file, as a shell would take the dollar signs for its own.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${page}/sdl_library_funcs.json"
    --js-library "${page}/durable_fs.js"
    --pre-js "${page}/pre.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${page}/durable_fs.js" "${page}/pre.js")

  # The fonts cut to what the game shows; the check that nothing shown is
  # missing from them fails the build, naming the character and its place.
  file(GLOB_RECURSE shown CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json"
       "${CMAKE_SOURCE_DIR}/src/*.cpp" "${CMAKE_SOURCE_DIR}/src/*.h")
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(font_files "${fonts}/DejaVuSans.ttf" "${fonts}/DejaVuSans-Bold.ttf" "${fonts}/NotoColorEmoji.ttf")
  add_custom_command(OUTPUT ${font_files}
    COMMAND "${QW_WEB_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web/fonts.py" subset "${fonts}"
            --source "${CMAKE_SOURCE_DIR}"
    DEPENDS "${CMAKE_SOURCE_DIR}/scripts/web/fonts.py" ${shown}
    COMMENT "Cutting the page's fonts to what the game shows"
    VERBATIM)

  # The data, the build's stamp in every file, the compressed copies.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  file(GLOB page_files CONFIGURE_DEPENDS "${page}/*.html" "${page}/*.webmanifest" "${page}/*.png" "${page}/sw.js")
  add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/build-stamp.txt"
    COMMAND "${QW_WEB_PYTHON}" "${CMAKE_SOURCE_DIR}/scripts/web/page.py" "${CMAKE_BINARY_DIR}"
            --web "${page}" --assets "${CMAKE_SOURCE_DIR}/assets" --fonts "${fonts}"
    DEPENDS ${target} ${font_files} ${assets} ${page_files} "${CMAKE_SOURCE_DIR}/scripts/web/page.py"
    COMMENT "Finishing the page: data, build stamp, compressed copies"
    VERBATIM)
  add_custom_target(qw_web_page ALL DEPENDS "${CMAKE_BINARY_DIR}/build-stamp.txt")
endfunction()
