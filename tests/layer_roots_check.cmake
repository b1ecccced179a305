# Each layer's include root lets through what the layer table allows and
# nothing else: every header named below is preprocessed against one layer's
# root alone, and must be found (with all it includes) or refused by name.
# Run by CTest: cmake -DCXX=<compiler> -DROOTS=<build>/include-roots -DWORK=<dir> -P this file.
set(cases
  # layer     header                          expected
  "engine     engine/scene.h                  found"
  "engine     platform/platform.h             refused"
  "input      input/input_controller.h        found"
  "input      puzzles/catalog.h               refused"
  "input      game/boot.h                     refused"
  "platform   platform/platform.h             found"
  "platform   audio/sound_manager.h           refused"
  "audio      audio/sound_manager.h           found"
  "audio      services/game_settings.h        refused"
  "audio      game/boot.h                     refused"
  "services   services/external_manager.h     found"
  "services   share/share_updated.h           refused"
  "services   puzzles/catalog.h               refused"
  "services   game/boot.h                     refused"
  "share      share/share_updated.h           found"
  "share      game/boot.h                     refused"
  "puzzles    puzzles/catalog.h               found"
  "puzzles    services/ads_manager.h          refused"
  "puzzles    share/share_updated.h           refused"
  "puzzles    game/boot.h                     refused"
  "game       game/boot.h                     found"
  "game       share/share_updated.h           found"
  "game       backends/frame_loop.h           refused"
)
file(MAKE_DIRECTORY ${WORK})
set(faults "")
foreach(row ${cases})
  string(REGEX MATCHALL "[^ ]+" row "${row}")
  list(GET row 0 layer)
  list(GET row 1 header)
  list(GET row 2 expected)
  set(probe ${WORK}/${layer}_probe.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${CXX} -std=c++20 -E -o /dev/null -I${ROOTS}/${layer} ${probe}
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  # A refusal counts only when it is the named header that was not found.
  string(FIND "${err}" "${header}: No such file or directory" missing)
  if(expected STREQUAL "found" AND NOT rc EQUAL 0)
    string(APPEND faults "${layer} cannot include ${header}, which it may:\n${err}\n")
  elseif(expected STREQUAL "refused" AND (rc EQUAL 0 OR missing EQUAL -1))
    string(APPEND faults "${layer} includes ${header}, which runs back up the layers or out of them (rc ${rc}):\n${err}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${faults}")
endif()
