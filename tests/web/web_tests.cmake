# The browser build's tests, run from the desktop build's CTest: headless
# Chromium plays the page from a local server (tests/web/*.mjs). Each is
# skipped, saying what is missing, when the web build (scripts/build-web.sh),
# Chromium, Node.js or playwright-core (npm install in tests/web) is absent.
set(QW_WEB_BUILD_DIR "${CMAKE_SOURCE_DIR}/build-web" CACHE PATH "The browser build the browser tests play")
find_program(QW_NODE node)
set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/web)

function(qw_web_test name)
  if(QW_NODE)
    add_test(NAME ${name} COMMAND ${QW_NODE} ${ARGN} WORKING_DIRECTORY ${web_dir})
  else()
    add_test(NAME ${name} COMMAND sh -c "echo 'SKIPPED: Node.js is not installed'; exit 77")
  endif()
  # Chromium takes a core or two of its own.
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS web TIMEOUT 300 PROCESSORS 2)
endfunction()

# Touch play of a drag, option, typed and spinner puzzle, a reload, screenshots.
qw_web_test(web.browser ${web_dir}/browser_test.mjs ${QW_WEB_BUILD_DIR}
            ${CMAKE_CURRENT_SOURCE_DIR}/playthrough ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots)

# Progress kept across a reload, a closed tab and the browser quitting; a
# second tab refused; a full quota and no IndexedDB told while the game plays on.
qw_web_test(web.storage ${web_dir}/storage_test.mjs ${QW_WEB_BUILD_DIR})

# The menu's Privacy and Rate links open pages a browser can show.
qw_web_test(web.links ${web_dir}/links_test.mjs ${QW_WEB_BUILD_DIR})

# A first visit from the README's server: each file once, compressed, the
# offline copy from what the page has.
qw_web_test(web.first_visit ${web_dir}/first_visit_test.mjs ${QW_WEB_BUILD_DIR})
# A new release over an old one: the game moves to it whole, progress kept.
qw_web_test(web.update ${web_dir}/update_test.mjs ${QW_WEB_BUILD_DIR})
# No frames on a still puzzle, a hidden tab, settings kept, screens of every shape.
qw_web_test(web.phone ${web_dir}/phone_test.mjs ${QW_WEB_BUILD_DIR} ${CMAKE_CURRENT_BINARY_DIR}/web-screenshots)
# A phone's browser as phones use it: a word keyboard's composed words, the
# on-screen keyboard over a field, transfer codes pasted and copied, Back,
# sound started by the first tap through an AudioWorklet, and the
# upside-down puzzles turned by the orientation sensor.
foreach(phone_test words viewport codes back sound upside_down)
  qw_web_test(web.${phone_test} ${web_dir}/${phone_test}_test.mjs ${QW_WEB_BUILD_DIR})
endforeach()
# The page's cut fonts hold everything the game shows.
find_program(QW_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_test(NAME web.fonts COMMAND ${QW_FONT_PYTHON} ${web_dir}/fonts_test.py ${QW_WEB_BUILD_DIR})
set_tests_properties(web.fonts PROPERTIES SKIP_RETURN_CODE 77 LABELS web TIMEOUT 120)

# Every playthrough script again, on the browser build, with the ad network
# each plays with on the desktop.
foreach(script ${QW_PLAY_SCRIPTS})
  get_filename_component(play_name ${script} NAME_WE)
  qw_web_test(web.play.${play_name} ${web_dir}/play_test.mjs ${QW_WEB_BUILD_DIR} ${script} ${QW_PLAY_ADS_${play_name}})
  if(play_name MATCHES "^journey_" AND QW_PLAY_ADS_${play_name} STREQUAL "--ads;off")
    qw_web_test(web.play.${play_name}.with_ads ${web_dir}/play_test.mjs ${QW_WEB_BUILD_DIR} ${script} --ads simulated)
  endif()
endforeach()
